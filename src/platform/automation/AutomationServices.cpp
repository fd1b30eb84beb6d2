// prefs.*, ads, ads.notice, calls: the saved keys, their store and the recording services.
#include <limits>

#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/core/AdService.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessRuntime.h"

namespace platform::automation {
namespace {

// These are the names networkArg accepts. Its error message spells them out separately, so a new
// network has to be added in both places.
const char* const kNetworks[] = {ad_networks::kAudienceNetwork, ad_networks::kEngineAds,
                                 ad_networks::kAdMob};

// The match is exact, including case and spaces. An unlisted name throws before any ad state
// changes.
std::string networkArg(const json& r) {
    std::string n = stringArg(r, "network");
    for (const char* known : kNetworks) {
        if (n == known) {
            return n;
        }
    }
    throw AutomationError("unknown ad network '" + n +
                          "'; known: Audience Network, EngineAds, AdMob");
}

// Tags the value with its stored type, so a script can tell the integer 1 from the float 1.
// Anything that is not an int32 is taken to be a float; std::get would throw if the variant held a
// third type.
json entryJson(const PrefEntry& e) {
    if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
        return {{"key", e.key}, {"type", "int"}, {"value", *i}};
    }
    return {{"key", e.key}, {"type", "float"}, {"value", jsonFloat(std::get<float>(e.value))}};
}

}  // namespace

void registerServiceOperations(AutomationSession& s) {
    s.addOperation("prefs.set", [&s](const json& r) -> json {
        const std::string key = stringArg(r, "key");
        const bool hasInt = has(r, "int");
        const bool hasFloat = has(r, "float");
        // Equal flags mean both or neither were given, so one comparison rejects both cases.
        if (hasInt == hasFloat) {
            throw AutomationError("give exactly one of 'int' or 'float'");
        }
        if (hasInt) {
            // The bounds are those of int32, which is what makes the narrowing cast below
            // lossless.
            const auto v = integerArg(r, "int", std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
            s.runtime().prefs().setInt(key, static_cast<std::int32_t>(v));
        } else {
            // The lower bound is -max, because numeric_limits<float>::min() is the smallest
            // positive normal value, not the most negative one. Within these bounds the conversion
            // from double is defined.
            const double lim = std::numeric_limits<float>::max();
            s.runtime().prefs().setFloat(key, static_cast<float>(numberArg(r, "float", -lim, lim)));
        }
        // The running game sees the value either way; the answer says when it is not saved.
        if (!s.runtime().prefs().saveProblem().empty()) {
            // The request still counts as ok, since handle() reports success for a handler that
            // returns; "saved": false is the only sign of the store's trouble.
            return {{"saved", false}};
        }
        return json::object();
    });
    s.addOperation("prefs.get", [&s](const json& r) -> json {
        const std::string key = stringArg(r, "key");
        // Searches the entries one by one and uses the type as the answer's key: a stored integer
        // 5 comes back as {"int": 5}, the same argument name prefs.set takes.
        for (const PrefEntry& e : s.runtime().prefs().all()) {
            if (e.key == key) {
                json entry = entryJson(e);
                return {{entry["type"].get<std::string>(), entry["value"]}};
            }
        }
        // A missing key is an ordinary answer, not an error, which keeps it distinct from a stored
        // 0.
        return {{"missing", true}};
    });
    s.addOperation("prefs.all", [&s](const json&) -> json {
        json list = json::array();
        for (const PrefEntry& e : s.runtime().prefs().all()) {
            list.push_back(entryJson(e));
        }
        return {{"prefs", list}};
    });
    s.addOperation("prefs.status", [&s](const json&) -> json {
        const std::string_view problem = s.runtime().prefs().saveProblem();
        return {{"problem", problem.empty() ? json(nullptr) : json(std::string(problem))}};
    });
    s.addOperation("ads", [&s](const json& r) -> json {
        const std::string network = networkArg(r);
        // Tests for presence rather than truth, because false is a meaningful value here: it makes
        // the ad not ready.
        const bool hasI = r.contains("interstitial");
        const bool hasR = r.contains("rewarded");
        if (!hasI && !hasR) {
            throw AutomationError("give 'interstitial' or 'rewarded' (true or false)");
        }
        // Both arguments are read before either is applied, so a bad "rewarded" does not leave
        // "interstitial" already changed. A flag that was not given keeps its current state, and
        // its false here is unused.
        const bool interstitial = hasI ? boolArg(r, "interstitial") : false;
        const bool rewarded = hasR ? boolArg(r, "rewarded") : false;
        if (hasI) {
            s.runtime().ads().setInterstitialReady(network, interstitial);
        }
        if (hasR) {
            s.runtime().ads().setRewardedReady(network, rewarded);
        }
        return json::object();
    });
    s.addOperation("ads.notice", [&s](const json& r) -> json {
        AdNotice notice{};
        const std::string name = stringArg(r, "notice");
        if (!parseAdNotice(name, notice)) {
            throw AutomationError(
                "unknown notice '" + name +
                "'; known: interstitialCompleted, rewardedCompleted, rewardedSkipped");
        }
        // networkArg runs before fire is entered, so an unknown network throws without sending the
        // notice.
        s.runtime().ads().fire(notice, networkArg(r));
        return json::object();
    });
    s.addOperation("calls", [&s](const json&) -> json {
        // Read before take(), so the number does not depend on what taking the entries does to the
        // counter.
        const std::size_t dropped = s.runtime().calls().dropped();
        json list = json::array();
        for (auto& entry : s.runtime().calls().take()) {
            list.push_back(std::move(entry));
        }
        return {{"calls", list}, {"dropped", dropped}};
    });
}

}  // namespace platform::automation
