// Numbers past the range a field declares, or past where an object may be put, are content
// errors naming the file, the object, Type.field and the range; the ends of each range
// load. Box2D once took these as written and asserted on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/TypeRegistry.h"

namespace {

using platform::BoxCollider;
using platform::CircleCollider;
using platform::RigidBody;

// A crate with a body and a box, and a post with a disc, given fields and keys.
std::string yard(const std::string& crateKeys, const std::string& body, const std::string& box,
                 const std::string& disc = "{}") {
    // The crate's extra keys are spliced in straight after its name, so a non-empty crateKeys has
    // to start with a comma, as in `, "position": [1e30, 0, 0]`. The body, box and disc arguments
    // are whole JSON objects, and "{}" sets no field at all.
    const std::string crate = R"({"name": "Crate")" + crateKeys +
                              R"(, "components": [{"type": "RigidBody", "fields": )" + body +
                              R"(}, {"type": "BoxCollider", "fields": )" + box + "}]}";
    const std::string post =
        R"({"name": "Post", "components": [{"type": "CircleCollider", "fields": )" + disc + "}]}";
    return R"({"objects": [)" + crate + ", " + post + "]}";
}

// One scene that must be refused. The name only labels a failure, while expected is the entire
// error text, since the test compares it whole.
struct RangeCase {
    const char* name;
    std::string scene;
    std::string expected;
};

class FieldRanges : public testing_support::ContentFixture {};

TEST_F(FieldRanges, ANumberPastItsRangeIsAContentErrorNamingTheRange) {
    // All but the last number fit in a float, whose largest value is about 3.4e38, so they get as
    // far as the range check. 1e39 does not fit and is refused earlier, with a message that gives
    // no range. The tiny mass is positive yet still under the lower end of 0.001. For a vector,
    // one bad part is enough: [0, 0, -20000] is reported by that number alone, without saying
    // which axis it was.
    const RangeCase cases[] = {
        {"radius", yard("", "{}", "{}", R"({"radius": 1e30})"),
         "scenes/Test.json: /Post: CircleCollider.radius: 1e+30 is outside the allowed range 0 "
         "to 10000"},
        {"density", yard("", "{}", R"({"density": 3.4e38})"),
         "scenes/Test.json: /Crate: BoxCollider.density: 3.4e+38 is outside the allowed range 0 "
         "to 1000000"},
        {"tiny mass", yard("", R"({"mass": 1e-38})", "{}"),
         "scenes/Test.json: /Crate: RigidBody.mass: 1e-38 is outside the allowed range 0.001 to "
         "1000000"},
        {"mass", yard("", R"({"mass": 3.4e38})", "{}"),
         "scenes/Test.json: /Crate: RigidBody.mass: 3.4e+38 is outside the allowed range 0.001 "
         "to 1000000"},
        {"negative damping", yard("", R"({"linearDamping": -1})", "{}"),
         "scenes/Test.json: /Crate: RigidBody.linearDamping: -1 is outside the allowed range 0 to "
         "1000"},
        {"one part of a vector", yard("", "{}", R"({"center": [0, 0, -20000]})"),
         "scenes/Test.json: /Crate: BoxCollider.center: -20000 is outside the allowed range -10000 "
         "to 10000"},
        {"position", yard(R"(, "position": [1e30, 0, 0])", "{}", "{}"),
         "scenes/Test.json: /Crate: position: 1e+30 is outside the allowed range -100000 to "
         "100000"},
        {"scale", yard(R"(, "scale": [1, 1, 50000])", "{}", "{}"),
         "scenes/Test.json: /Crate: scale: 50000 is outside the allowed range -10000 to 10000"},
        {"past a float", yard(R"(, "scale": [1e39, 1, 1])", "{}", "{}"),
         "scenes/Test.json: /Crate: scale: number out of range for a float: 1e+39"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loadError(c.scene), c.expected);
        // In the radius case the crate is fine and comes before the bad post, so empty roots show
        // that objects read before the error are dropped too. All cases share one engine, so a
        // leftover would also reach the next case.
        EXPECT_TRUE(engine().roots().empty()) << "nothing of a bad scene is left";
    }
}

TEST_F(FieldRanges, AnOverrideInAPrefabInstanceIsHeldToTheSameRange) {
    // The prefab's own mass of 20 is within range, so only the override can fail. The error then
    // names the scene and the instance, /Heavy, not the prefab file or its Crate.
    writeContent("prefabs/Crate.json", R"({"name": "Crate", "components": [
        {"type": "RigidBody", "fields": {"mass": 20}}, {"type": "BoxCollider"}]})");
    EXPECT_EQ(loadError(R"({"objects": [{"prefab": "Crate", "name": "Heavy",
                  "override": {"": {"RigidBody": {"mass": 3e38}}}}]})"),
              "scenes/Test.json: /Heavy: RigidBody.mass: 3e+38 is outside the allowed range "
              "0.001 to 1000000");
}

TEST_F(FieldRanges, TheEndsOfEachRangeLoad) {
    // Signed ranges are tried at both ends in one vector, such as 100000 and -100000 for position.
    // The mass sits on its lower end and the density on its upper one, so a check that left out
    // the ends would refuse this scene.
    load(yard(R"(, "position": [100000, 0, -100000], "scale": [10000, 1, -10000])",
              R"({"mass": 0.001, "linearDamping": 1000, "angularDamping": 0})",
              R"({"density": 1000000, "center": [-10000, 0, 10000], "restitution": 1})",
              R"({"radius": 10000, "friction": 0})"));
    // Four values are read back to show that an end is kept as written; the other fields are
    // covered only by the scene loading.
    EXPECT_FLOAT_EQ(component<RigidBody>("/Crate").mass, 0.001f);
    EXPECT_FLOAT_EQ(component<BoxCollider>("/Crate").density(), 1e6f);
    EXPECT_FLOAT_EQ(component<CircleCollider>("/Post").radius(), 1e4f);
    EXPECT_FLOAT_EQ(at("/Crate").localPosition().x, 1e5f);
}

TEST_F(FieldRanges, TheRegistryKnowsEachFieldsRange) {
    const platform::TypeInfo* body = engine().types().find("RigidBody");
    ASSERT_NE(body, nullptr);
    const platform::FieldInfo* mass = body->field("mass");
    ASSERT_NE(mass, nullptr);
    // The range is optional, so it is asserted before it is read. Its description is the same
    // wording that ends the load errors above.
    ASSERT_TRUE(mass->range.has_value());
    EXPECT_EQ(mass->range->describe(), "0.001 to 1000000");
    EXPECT_FALSE(body->field("bodyType")->range.has_value());
}

}  // namespace
