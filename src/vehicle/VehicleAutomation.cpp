/*
 * Lets an automation session drive the player's car: registers the operations "input" and "gear"
 * and the state field "controlMode". Both handlers check the request and find the car through
 * playerVehicle() before they change it, so a request that throws on the way leaves the car as it
 * was.
 */
#include "vehicle/VehicleAutomation.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/automation/AutomationArgs.h"
#include "platform/automation/AutomationSession.h"
#include "platform/core/Engine.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleControls.h"
#include "vehicle/VehicleRegistry.h"

namespace platform {
namespace {

using nlohmann::json;
namespace args = automation;

// Returns a usable car or throws, so callers need no null check; op names the operation in the
// error.
VehicleController& playerVehicle(AutomationSession& session, const std::string& op) {
    session.checkStarted(op);
    VehicleController* car = VehicleRegistry::findActivePlayerVehicle(session.engine());
    if (car == nullptr) {
        throw AutomationError("'" + op +
                              "' needs the player's car, and no active VehicleController is marked "
                              "isPlayer in this scene");
    }
    return *car;
}

json inputJson(const VehicleInput& in) {
    return {{"throttle", in.throttle},
            {"brake", in.brake},
            {"steer", in.steer},
            {"handbrake", in.handbrake}};
}

json input(AutomationSession& session, const json& request) {
    static const char* const kKeys[] = {"throttle", "brake", "steer", "handbrake"};
    // Unknown keys are refused, so a misspelt "throtle" is reported instead of silently having no
    // effect.
    for (auto it = request.begin(); it != request.end(); ++it) {
        const std::string& key = it.key();
        if (key != "op" && std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            throw AutomationError("'input' takes throttle, brake, steer and handbrake; '" + key +
                                  "' is none of them");
        }
    }
    // Without this check, a request with no arguments would pass and, on a car with no held input,
    // set a default one.
    if (!args::has(request, "throttle") && !args::has(request, "brake") &&
        !args::has(request, "steer") && !args::has(request, "handbrake")) {
        throw AutomationError("'input' needs at least one of throttle, brake, steer, handbrake");
    }
    VehicleController& car = playerVehicle(session, "input");
    // Every argument is checked before anything changes.
    VehicleInput held = car.heldInput().value_or(VehicleInput{});
    // Starts from what is already held, so an argument left out keeps its value: with throttle 0.5
    // held, a request for brake 1 alone ends with both. held is a local copy, and the car sees
    // nothing until setHeldInput().
    held.throttle =
        static_cast<float>(args::optionalNumber(request, "throttle", held.throttle, 0.0, 1.0));
    held.brake = static_cast<float>(args::optionalNumber(request, "brake", held.brake, 0.0, 1.0));
    held.steer = static_cast<float>(args::optionalNumber(request, "steer", held.steer, -1.0, 1.0));
    // boolArg is given no fallback value, so it is asked only when the key is present.
    if (args::has(request, "handbrake")) {
        held.handbrake = args::boolArg(request, "handbrake");
    }
    car.setHeldInput(held);
    return {{"input", inputJson(held)}};
}

json gear(AutomationSession& session, const json& request) {
    const std::string letter = args::stringArg(request, "gear");
    const auto g = gearFromLetter(letter);
    if (!g) {
        throw AutomationError("argument 'gear' must be \"R\", \"N\" or \"D\", got '" + letter +
                              "'");
    }
    VehicleController& car = playerVehicle(session, "gear");
    car.setGear(*g);
    // Reports the gear read back from the car, not the letter that was asked for.
    return {{"gear", gearLetter(car.gear())}};
}

}  // namespace

// The lambdas capture session by reference, so it must outlive them and stay at the same address
// while they can be called.
void registerVehicleAutomation(AutomationSession& session) {
    session.addOperation("input", [&session](const json& r) { return input(session, r); });
    session.addOperation("gear", [&session](const json& r) { return gear(session, r); });
    session.addStateField("controlMode", [] { return json(mobileControlMode()); });
}

}  // namespace platform
