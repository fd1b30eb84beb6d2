/*
 * Merges two sources of driver input into one legal VehicleInput, and converts gears to and from
 * their one-letter names.
 */
#include <algorithm>
#include <cmath>

#include "vehicle/VehicleController.h"

namespace platform {
namespace {
// NaN counts as nothing, so one broken source cannot poison the others.
float unit(float v) {
    // The NaN test must come first: std::clamp compares, every comparison with NaN is false, and
    // the NaN would come back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
float signedUnit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

VehicleInput combineInputs(const VehicleInput& a, const VehicleInput& b) {
    const float sa = signedUnit(a.steer);
    const float sb = signedUnit(b.steer);
    // The harder steer wins rather than the sum: 0.5 with -0.8 gives -0.8, and a tie keeps a's.
    return {std::max(unit(a.throttle), unit(b.throttle)), std::max(unit(a.brake), unit(b.brake)),
            std::abs(sb) > std::abs(sa) ? sb : sa, a.handbrake || b.handbrake};
}

const char* gearLetter(Gear gear) {
    switch (gear) {
        case Gear::Reverse:
            return "R";
        case Gear::Neutral:
            return "N";
        case Gear::Drive:
            return "D";
    }
    return "N";
}

std::optional<Gear> gearFromLetter(std::string_view letter) {
    for (Gear g : {Gear::Reverse, Gear::Neutral, Gear::Drive}) {
        if (letter == gearLetter(g)) {
            return g;
        }
    }
    // Matching is exact, so "d" or an empty string gives no gear.
    return std::nullopt;
}

}  // namespace platform
