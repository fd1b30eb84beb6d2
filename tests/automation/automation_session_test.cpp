// The automation driver in process: bad requests, and a small scene driven end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/AutomationSession.h"
#include "platform/core/CallLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/Ui.h"
#include "platform/headless/HeadlessRuntime.h"

namespace {

using nlohmann::json;
using platform::Behaviour;

// A behaviour with a field, an operation and a trigger hook, as the game's would have.
struct Counter : Behaviour {
    // Registered by the fixture as a writable field, like ratio and label. triggerEnters is
    // registered as read only, and lastOther is not registered.
    int total = 0;
    float ratio = 0.5f;
    std::string label = "counter";
    int triggerEnters = 0;
    std::string lastOther;
    void Add(int n) {
        total += n;
        // The log line leaves a trace in the engine's call record, from which a test reads back
        // the order of the calls.
        engine().debugLog("added " + std::to_string(n));
    }
    void Reset() { total = 0; }
    void onTriggerEnter(platform::Collider& other) override {
        ++triggerEnters;
        lastOther = other.gameObject().name();
    }
};

// Ambiguity is built in: Logic and Zone both carry a Counter, and two buttons share the name
// AddButton. A request that names just Counter.total or Counter.Add therefore matches two things
// and has to be narrowed by a path or an argument.
void buildScene(platform::Engine& e) {
    auto& canvas = e.createObject("Canvas");
    auto& logic = e.createObject("Logic", &canvas);
    logic.addComponent<Counter>();
    auto& label = e.createObject("Label", &canvas);
    label.addComponent<platform::Text>([](platform::Text& t) { t.text = "Score"; });
    // The button adding 2 is created first and answers to /Canvas/AddButton; the one adding 5
    // becomes /Canvas/AddButton[1].
    for (int n : {2, 5}) {
        auto& button = e.createObject("AddButton", &canvas);
        // The setup function captures n by reference, so it has to run inside addComponent, before
        // the loop moves on.
        button.addComponent<platform::Button>([&](platform::Button& b) {
            platform::Binding binding;
            // A binding points at the object and gives the component type and operation by name,
            // so those strings must match the names the fixture registers.
            binding.target = &logic;
            binding.type = "Counter";
            binding.operation = "Add";
            binding.argument.kind = platform::ArgKind::Int;
            binding.argument.i = n;
            b.bindings.push_back(binding);
        });
    }
    auto& locked = e.createObject("ResetButton", &canvas);
    locked.addComponent<platform::Button>([&](platform::Button& b) {
        // Still bound to Reset, so a press by that binding finds the button and has to be refused
        // for its state.
        b.interactable = false;
        b.bindings.push_back({&logic, "Counter", "Reset", {}});
    });
    auto& zone = e.createObject("Zone");
    zone.addComponent<platform::BoxCollider>(
        [](platform::BoxCollider& c) { c.setIsTrigger(true); });
    zone.addComponent<Counter>();
    auto& car = e.createObject("Car");
    // Set 20 units along x, away from Zone, so that running frames makes no contact and the one
    // entry a test counts comes from its trigger request.
    car.setPosition({20, 0, 0});
    car.addComponent<platform::RigidBody>();
    car.addComponent<platform::BoxCollider>();
}

class AutomationSessionTest : public ::testing::Test {
  protected:
    // Registration happens in this body, after session_ has been built, so the session has to look
    // types and scenes up when asked. The builder runs when a test sends start, which leaves room
    // for tests of the state before it.
    AutomationSessionTest() : mute_([](platform::log::Level, std::string_view) {}) {
        runtime_.engine()
            .types()
            .add<Counter>("Counter")
            .field("total", &Counter::total)
            .field("ratio", &Counter::ratio)
            .field("label", &Counter::label)
            .readOnlyField("triggerEnters", &Counter::triggerEnters)
            .op("Add", &Counter::Add)
            .op("Reset", &Counter::Reset);
        runtime_.engine().scenes().addBuilder("Test", buildScene);
    }
    json ask(const json& request) { return session_.handle(request); }
    // A refusal is recorded as a failure but does not end the test; the answer is returned either
    // way.
    json askOk(const json& request) {
        json answer = ask(request);
        EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << " -> " << answer.dump();
        return answer;
    }

    // Declared first, so logging is muted before the runtime is built and until after it is
    // destroyed. session_ is built on runtime_ and has to stay below it.
    platform::log::ScopedSink mute_;
    platform::HeadlessRuntime runtime_;
    platform::AutomationSession session_{runtime_};
};

TEST_F(AutomationSessionTest, BadRequestsAreAnsweredAndChangeNothing) {
    struct Case {
        const char* line;
        const char* errorPart;
    };
    // The cases share one unstarted session, so a change made by any of them would still show in
    // the checks after the loop. 3000000000 is whole but exceeds 2147483647, the largest 32-bit
    // int, and is refused in the same words as 1.5.
    const Case cases[] = {
        {"not json", "malformed JSON"},
        {"[1, 2]", "JSON object"},
        {"{}", "\"op\""},
        {"{\"op\": 7}", "\"op\""},
        {"{\"op\": \"fly\"}", "unknown op 'fly'"},
        {"{\"op\": \"frames\", \"count\": 1}", "start"},  // before start
        {"{\"op\": \"start\", \"scene\": \"Nowhere\"}", "no scene named 'Nowhere'"},
        {"{\"op\": \"prefs.set\", \"key\": \"K\"}", "exactly one"},
        {"{\"op\": \"prefs.set\", \"key\": \"K\", \"int\": 1.5}", "whole number"},
        {"{\"op\": \"prefs.set\", \"key\": \"K\", \"int\": 1, \"float\": 2}", "exactly one"},
        {"{\"op\": \"prefs.set\", \"key\": \"\", \"int\": 1}", "non-empty"},
        {"{\"op\": \"prefs.set\", \"key\": \"K\", \"int\": 3000000000}", "whole number"},
        {"{\"op\": \"prefs.get\"}", "missing argument 'key'"},
        {"{\"op\": \"ads\", \"network\": \"Nope\", \"interstitial\": true}", "unknown ad network"},
        {"{\"op\": \"ads\", \"network\": \"AdMob\"}", "interstitial"},
        {"{\"op\": \"ads.notice\", \"notice\": \"clicked\", \"network\": \"AdMob\"}",
         "unknown notice"},
        {"{\"op\": \"input\", \"throttle\": 1}", "vehicle"},
        {"{\"op\": \"gear\", \"gear\": \"D\"}", "vehicle"},
        {"{\"op\": \"screenshot\", \"file\": \"x.png\"}", "renderer"},
        {"{\"op\": \"get\", \"prop\": \"active\"}", "missing argument 'path'"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "deeper"},
    };
    for (const auto& c : cases) {
        // handleLine takes raw text, which the malformed cases need; ask passes JSON that is
        // already parsed.
        const json answer = session_.handleLine(c.line);
        EXPECT_FALSE(answer["ok"].get<bool>()) << c.line;
        // Reading a missing key from a const json object is undefined, so the key has to be
        // confirmed before the next check uses it.
        ASSERT_TRUE(answer.contains("error")) << c.line;
        EXPECT_NE(answer["error"].get<std::string>().find(c.errorPart), std::string::npos)
            << c.line << " -> " << answer["error"];
    }
    EXPECT_TRUE(runtime_.prefs().all().empty()) << "no bad request wrote a key";
    EXPECT_FALSE(session_.started());
    // After all those refusals the session still answers a valid request.
    askOk({{"op", "state"}});
}

TEST_F(AutomationSessionTest, BadRequestsAfterStartLeaveTheSceneAsItWas) {
    askOk({{"op", "start"}, {"scene", "Test"}});
    // Taken before the bad requests and compared whole afterwards, so the tree also reveals a
    // change in an object that no case names.
    const json before = askOk({{"op", "tree"}});
    // The JSON library turns a braced list into an object when each element is a pair starting
    // with a string, and into an array otherwise. {{"op", "start"}} is thus an object, while {1,
    // 2} is an array, which gives the position cases too few numbers or one far out of range.
    const json cases[] = {
        {{"op", "start"}},
        {{"op", "frames"}, {"count", -1}},
        {{"op", "frames"}, {"count", 1}, {"dt", 0}},
        {{"op", "run"}, {"seconds", "ten"}},
        {{"op", "until"}, {"scene", "Test2"}, {"max_seconds", 1e9}},
        {{"op", "get"}, {"path", "/Nope"}, {"prop", "active"}},
        {{"op", "get"}, {"path", "/Canvas/Label"}, {"prop", "fill"}},
        {{"op", "get"}, {"path", "/Canvas/Label"}, {"prop", "weight"}},
        {{"op", "field"}, {"target", "Counter.total"}},  // two active Counters
        {{"op", "field"}, {"target", "Counter"}},
        {{"op", "field"}, {"target", "Ghost.total"}},
        {{"op", "field"}, {"target", "Counter.nothing"}, {"path", "/Zone"}},
        {{"op", "setfield"}, {"target", "Counter.total"}, {"path", "/Zone"}, {"value", "many"}},
        {{"op", "setfield"}, {"target", "Counter.total"}, {"path", "/Zone"}, {"value", {1, 2}}},
        {{"op", "setfield"}, {"target", "Counter.triggerEnters"}, {"path", "/Zone"}, {"value", 3}},
        {{"op", "call"}, {"target", "Counter.Add"}, {"path", "/Zone"}, {"arg", "two"}},
        {{"op", "call"}, {"target", "Counter.Fly"}, {"path", "/Zone"}},
        {{"op", "press"}, {"target", "Counter.Add"}},              // two buttons
        {{"op", "press"}, {"target", "Counter.Add"}, {"arg", 3}},  // none with 3
        {{"op", "press"}, {"target", "Counter.Reset"}},            // not interactable
        {{"op", "press"}, {"path", "/Canvas/Label"}},              // not a control
        {{"op", "trigger"}, {"event", "touch"}, {"trigger", "/Zone"}, {"other", "/Car"}},
        {{"op", "trigger"}, {"event", "enter"}, {"trigger", "/Canvas"}, {"other", "/Car"}},
        {{"op", "teleport"}, {"path", "/Car"}, {"position", {1, 2}}},
        {{"op", "teleport"}, {"path", "/Car"}, {"position", {1, 2, 1e30}}},
    };
    for (const auto& request : cases) {
        const json answer = ask(request);
        EXPECT_FALSE(answer["ok"].get<bool>()) << request.dump();
        EXPECT_FALSE(answer.value("error", "").empty()) << request.dump();
    }
    EXPECT_EQ(askOk({{"op", "tree"}}), before);
    // Several cases aim at Zone's total through setfield and Add, so the value is read directly as
    // well.
    EXPECT_EQ(askOk({{"op", "field"}, {"target", "Counter.total"}, {"path", "/Zone"}})["value"], 0);
}

TEST_F(AutomationSessionTest, DrivesASceneThroughPressGetFieldTriggerAndCalls) {
    EXPECT_EQ(askOk({{"op", "start"}, {"scene", "Test"}})["scene"], "Test");
    askOk({{"op", "frames"}, {"count", 2}});

    // Both AddButtons are bound to Counter.Add, so the argument decides: 5 matches the second,
    // whose path carries index 1, counted from 0.
    const json pressed = askOk({{"op", "press"}, {"target", "Counter.Add"}, {"arg", 5}});
    EXPECT_EQ(pressed["path"], "/Canvas/AddButton[1]");
    // A path without an index means the first of the same name, the button adding 2, so Logic's
    // total becomes 5 + 2 = 7.
    askOk({{"op", "press"}, {"path", "/Canvas/AddButton"}});
    EXPECT_EQ(
        askOk({{"op", "field"}, {"target", "Counter.total"}, {"path", "/Canvas/Logic"}})["value"],
        7);

    askOk({{"op", "setfield"}, {"target", "Counter.ratio"}, {"path", "/Zone"}, {"value", 0.1}});
    // As a float, 0.1 is about 0.10000000149, which differs from the double 0.1 when widened. The
    // comparison holds only if the answer is written with the shortest digits that identify the
    // float.
    EXPECT_EQ(askOk({{"op", "field"}, {"target", "Counter.ratio"}, {"path", "/Zone"}})["value"],
              0.1)
        << "a float reads back with the digits it was written with";
    askOk({{"op", "call"}, {"target", "Counter.Add"}, {"path", "/Zone"}, {"arg", 4}});
    // Zone's own Counter holds 4, untouched by the 7 on Logic, so the path did select the
    // component.
    EXPECT_EQ(askOk({{"op", "field"}, {"target", "Counter.total"}, {"path", "/Zone"}})["value"], 4);

    EXPECT_EQ(askOk({{"op", "get"}, {"path", "/Canvas/Label"}, {"prop", "text"}})["value"],
              "Score");
    EXPECT_EQ(
        askOk({{"op", "get"}, {"path", "/Canvas/ResetButton"}, {"prop", "interactable"}})["value"],
        false);

    // Delivers the enter event by request, with the car still far from the zone.
    askOk({{"op", "trigger"}, {"event", "enter"}, {"trigger", "/Zone"}, {"other", "/Car"}});
    EXPECT_EQ(
        askOk({{"op", "field"}, {"target", "Counter.triggerEnters"}, {"path", "/Zone"}})["value"],
        1);

    const json calls = askOk({{"op", "calls"}})["calls"];
    std::vector<std::string> lines;
    for (const auto& c : calls) {
        // The record is shared by several services, so the lines are filtered before the order is
        // compared: 5 and 2 from the presses, then 4 from the direct call.
        if (c["service"] == "log") {
            lines.push_back(c["text"]);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"added 5", "added 2", "added 4"}));
    EXPECT_TRUE(askOk({{"op", "calls"}})["calls"].empty()) << "calls are cleared once read";

    // A control that cannot be pressed is still listed, which makes three, in the order the scene
    // created them.
    const json controls = askOk({{"op", "controls"}})["controls"];
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0]["bindings"][0]["binding"], "Counter.Add");
    EXPECT_EQ(controls[0]["bindings"][0]["argument"], 2);
    EXPECT_EQ(controls[2]["interactable"], false);

    const json state = askOk({{"op", "state"}});
    EXPECT_EQ(state["scene"], "Test");
    // Still the 2 frames asked for at the start: presses, calls, field writes and the trigger
    // advance none.
    EXPECT_EQ(state["frame"], 2);
    EXPECT_TRUE(state["loading"].is_null());
    EXPECT_EQ(state["quit"], false);
    EXPECT_TRUE(state["message"].is_null());
    runtime_.engine().showMessage("Could not load Next: scenes/Next.json: invalid JSON", 1.0f);
    EXPECT_EQ(askOk({{"op", "state"}})["message"],
              "Could not load Next: scenes/Next.json: invalid JSON");
    // The message was given 1 second, so 1.5 seconds of frames carries the engine past its end.
    askOk({{"op", "run"}, {"seconds", 1.5}});
    EXPECT_TRUE(askOk({{"op", "state"}})["message"].is_null()) << "the message has gone";
}

TEST_F(AutomationSessionTest, CallsKeepTheMostRecentAndCountTheOnesDropped) {
    // A script that never reads the calls: the record keeps only the newest ones.
    const std::size_t kept = platform::CallLog::kDefaultCapacity;
    const std::size_t made = kept + 3;
    for (std::size_t i = 0; i < made; ++i) {
        runtime_.engine().debugLog("line " + std::to_string(i));
    }
    const json first = askOk({{"op", "calls"}});
    ASSERT_EQ(first["calls"].size(), kept);
    EXPECT_EQ(first["calls"].front()["text"], "line 3") << "the oldest go first";
    EXPECT_EQ(first["calls"].back()["text"], "line " + std::to_string(made - 1));
    EXPECT_EQ(first["dropped"], 3);

    runtime_.engine().debugLog("after");
    const json second = askOk({{"op", "calls"}});
    ASSERT_EQ(second["calls"].size(), 1u);
    EXPECT_EQ(second["calls"][0]["text"], "after");
    EXPECT_EQ(second["dropped"], 0) << "the count starts again after each read";
}

TEST(CallLog, DropsTheOldestOnceFullAndCountsThem) {
    struct Case {
        std::size_t capacity;
        int recorded;
        std::vector<std::string> kept;
        std::size_t dropped;
    };
    // With capacity 3 and 5 records, 0 and 1 are dropped and 2, 3 and 4 remain. Recording exactly
    // 3 drops nothing, which fixes the boundary.
    const Case cases[] = {
        {3, 2, {"0", "1"}, 0},
        {3, 3, {"0", "1", "2"}, 0},
        {3, 5, {"2", "3", "4"}, 2},
        {0, 2, {"1"}, 1},  // a capacity of 0 still keeps the newest entry
    };
    for (const Case& c : cases) {
        platform::CallLog log(c.capacity);
        for (int i = 0; i < c.recorded; ++i) {
            log.record("log", "line", {{"text", std::to_string(i)}});
        }
        std::vector<std::string> kept;
        for (const auto& e : log.entries()) {
            kept.push_back(e["text"]);
        }
        EXPECT_EQ(kept, c.kept) << "capacity " << c.capacity << ", recorded " << c.recorded;
        // Has to be read before take, which sets the count back to zero.
        EXPECT_EQ(log.dropped(), c.dropped);
        // Counts the entries still held, not all that were recorded: 3 for the case that recorded
        // 5.
        EXPECT_EQ(log.count("log", "line"), c.kept.size());
        EXPECT_EQ(log.take().size(), c.kept.size());
        EXPECT_EQ(log.dropped(), 0u) << "taking starts the count again";
    }
}

TEST_F(AutomationSessionTest, PrefsAndAdsWorkBeforeStart) {
    askOk({{"op", "prefs.set"}, {"key", "GameCash"}, {"int", 1500}});
    askOk({{"op", "prefs.set"}, {"key", "GlobalVolume"}, {"float", 0.2}});
    EXPECT_EQ(askOk({{"op", "prefs.get"}, {"key", "GameCash"}})["int"], 1500);
    EXPECT_EQ(askOk({{"op", "prefs.get"}, {"key", "GlobalVolume"}})["float"], 0.2);
    EXPECT_EQ(askOk({{"op", "prefs.get"}, {"key", "Nope"}})["missing"], true);
    const json all = askOk({{"op", "prefs.all"}})["prefs"];
    ASSERT_EQ(all.size(), 2u);
    // GameCash was set first and also sorts first, so this check does not settle which of the two
    // orders the list follows.
    EXPECT_EQ(all[0], (json{{"key", "GameCash"}, {"type", "int"}, {"value", 1500}}));

    askOk({{"op", "ads"}, {"network", "AdMob"}, {"interstitial", true}});
    EXPECT_TRUE(runtime_.ads().isInterstitialReady("AdMob", "default"));
    // The request mentioned interstitials alone, and rewarded ads stay not ready.
    EXPECT_FALSE(runtime_.ads().isRewardedReady("AdMob", "default"));

    std::vector<std::string> heard;
    runtime_.ads().subscribe(
        platform::AdNotice::RewardedSkipped, this,
        [&](const std::string& n, const std::string& p) { heard.push_back(n + "/" + p); });
    // No placement is given, and the handler hears default.
    askOk({{"op", "ads.notice"}, {"notice", "rewardedSkipped"}, {"network", "EngineAds"}});
    EXPECT_EQ(heard, (std::vector<std::string>{"EngineAds/default"}));
    EXPECT_FALSE(session_.started());
}

TEST_F(AutomationSessionTest, RunCountsFramesAndQuitEndsTheLoop) {
    askOk({{"op", "start"}, {"scene", "Test"}});
    const json ran = askOk({{"op", "run"}, {"seconds", 1.0}});
    // One second comes to 60 frames, so run steps by 1/60 s. The time is a sum of such steps,
    // hence the tolerance on the next check.
    EXPECT_EQ(ran["frame"], 60);
    EXPECT_NEAR(ran["time"].get<double>(), 1.0, 1e-4);
    askOk({{"op", "quit"}});
    // The session just raises a flag; whoever owns the loop has to look at it and stop.
    EXPECT_TRUE(session_.quitRequested());
}

}  // namespace
