// `types` and `describe`: a script learns from the driver which types exist and what each
// lets it read, write and call, before or after `start`.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/automation/AutomationSession.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRuntime.h"

namespace {

using nlohmann::json;

// Checks what a script can learn about registered behaviour types from the types and describe
// requests. The fixture registers Gauge with its fields and operations, and the tests send
// requests to a session they do not start. No Gauge object is created either, so the answers come
// from the registration alone.
struct Gauge : platform::Behaviour {
    float level = 1.0f;
    int hits = 0;
    bool lit = false;
    void Refill(float amount) { level += amount; }
    void Reset() { level = 0.0f; }
};

class AutomationTypes : public ::testing::Test {
  protected:
    AutomationTypes() {
        runtime_.engine()
            .types()
            .add<Gauge>("Gauge")
            .field("level", &Gauge::level)
            .readOnlyField("hits", &Gauge::hits)
            .field("lit", &Gauge::lit)
            .op("Refill", &Gauge::Refill)
            .op("Reset", &Gauge::Reset);
    }
    json ask(const json& request) { return session_.handle(request); }

    platform::HeadlessRuntime runtime_;
    platform::AutomationSession session_{runtime_};
};

TEST_F(AutomationTypes, DescribeListsFieldsAndOperationsWithTheirKinds) {
    const json answer = ask({{"op", "describe"}, {"type", "Gauge"}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    // Compared whole, so an added key or another list order fails the test: fields and operations
    // come in the order they were registered. The kinds follow the C++ types of the members, and
    // an operation without a parameter reports none.
    const json expected = {
        {"name", "Gauge"},
        {"fields",
         {{{"name", "level"}, {"kind", "float"}, {"readOnly", false}},
          {{"name", "hits"}, {"kind", "int"}, {"readOnly", true}},
          {{"name", "lit"}, {"kind", "bool"}, {"readOnly", false}}}},
        {"operations",
         {{{"name", "Refill"}, {"arg", "float"}}, {{"name", "Reset"}, {"arg", "none"}}}},
    };
    EXPECT_EQ(answer["type"], expected) << answer.dump();
}

TEST_F(AutomationTypes, TypesListsEveryRegisteredName) {
    const json answer = ask({{"op", "types"}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    const json names = answer["types"];
    ASSERT_TRUE(names.is_array());
    // The same names in the same order as the registry, which may also hold types the runtime
    // registered; the next check makes sure Gauge is among them.
    EXPECT_EQ(names.get<std::vector<std::string>>(), runtime_.engine().types().names());
    EXPECT_NE(std::find(names.begin(), names.end(), "Gauge"), names.end()) << names.dump();
    // Every name listed can be described.
    for (const auto& name : names) {
        EXPECT_TRUE(ask({{"op", "describe"}, {"type", name}})["ok"].get<bool>()) << name;
    }
}

TEST_F(AutomationTypes, AnUnknownOrMissingTypeIsAnError) {
    // An unregistered name, an absent argument and one of the wrong JSON type are three separate
    // mistakes, each with its own message.
    const struct {
        json request;
        const char* errorPart;
    } cases[] = {
        {{{"op", "describe"}, {"type", "Gauje"}}, "no type named 'Gauje'"},
        {{{"op", "describe"}}, "missing argument 'type'"},
        {{{"op", "describe"}, {"type", 3}}, "non-empty string"},
    };
    for (const auto& c : cases) {
        const json answer = ask(c.request);
        EXPECT_FALSE(answer["ok"].get<bool>()) << c.request.dump();
        // An answer without an error reads as an empty string, so it fails the search instead of
        // throwing.
        EXPECT_NE(answer.value("error", "").find(c.errorPart), std::string::npos) << answer.dump();
    }
}

}  // namespace
