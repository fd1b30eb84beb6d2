// The scene loader: object trees, component fields of every kind, references, prefabs,
// and the errors content authors see.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/core/Assets.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineTypes.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Ui.h"

namespace {

using namespace platform;

// A plain struct registered as a record, so a file can write it as a nested object, alone or in a
// list. A key left out keeps the default given here: {"item": "key"} leaves count at 0.
struct Reward {
    std::string item;
    int count = 0;
};

// A behaviour with a field of each kind a game behaviour may register.
class Probe : public Behaviour {
  public:
    float speed = 0.0f;
    int laps = 0;
    bool armed = false;
    std::string title;
    Vec3 offset{};
    Color tint{};
    // Files give object and component references as paths. For target the object at the path is
    // enough; for partner that object must also carry a Probe, or the load fails.
    GameObject* target = nullptr;
    Probe* partner = nullptr;
    // Assets are given by name and looked up in the engine's library, so the name must have been
    // added there before the scene loads.
    const Material* material = nullptr;
    const Sprite* badge = nullptr;
    std::vector<GameObject*> waypoints;
    Reward reward;
    std::vector<Reward> rewards;

    // Starts at -1, which no scene here uses as a speed, so a test can tell "awake did not run"
    // from "awake ran before the field was set", which would leave 0.
    float speedAtAwake = -1.0f;
    // Counts calls of fire(), so a binding that runs twice is told apart from one that runs once.
    int fired = 0;

    void awake() override { speedAtAwake = speed; }
    void fire() { ++fired; }
    void setLaps(int n) { laps = n; }
};

// The strings are the names scene files must use, and the second argument says which member each
// one fills. speedAtAwake and fired are left out on purpose of the tests: they record what
// happened, and a file that named them would be refused as setting an unknown field. A new Probe
// field needs a line here before a scene can set it.
void registerProbe(TypeRegistry& types) {
    types.addRecord<Reward>("Reward").field("item", &Reward::item).field("count", &Reward::count);
    types.add<Probe>("Probe")
        .field("speed", &Probe::speed)
        .field("laps", &Probe::laps)
        .field("armed", &Probe::armed)
        .field("title", &Probe::title)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("target", &Probe::target)
        .field("partner", &Probe::partner)
        .field("material", &Probe::material)
        .field("badge", &Probe::badge)
        .field("waypoints", &Probe::waypoints)
        .field("reward", &Probe::reward)
        .field("rewards", &Probe::rewards)
        .op("Fire", &Probe::fire)
        .op("SetLaps", &Probe::setLaps);
}

// Field values written back by the registry, to compare with what a file said.
class LiveContext : public FieldContext {
  public:
    // Keeps a reference only, so the engine must outlive the context.
    explicit LiveContext(Engine& engine) : engine_(engine) {}
    // Each path is looked up from the scene's roots. There is no prefab instance to start from
    // here, so relative paths such as "./Body" have no meaning in this context.
    GameObject* resolveObject(std::string_view path) override { return engine_.findByPath(path); }
    // Dereferences without a check, so it may be asked only about a reference that is set.
    std::string pathOf(const GameObject* object) const override { return object->path(); }
    AssetLibrary& assets() override { return engine_.assets(); }
    const TypeRegistry& types() const override { return engine_.types(); }

  private:
    Engine& engine_;
};

class SceneLoaderTest : public testing_support::ContentFixture {
  protected:
    // The base goes first because it provides the engine used below. Types and assets must be in
    // place before the first load, as a scene naming an unknown type or asset is rejected; "Road"
    // and "Lock" are the names the scenes use for material and sprite fields.
    void SetUp() override {
        ContentFixture::SetUp();
        registerProbe(engine().types());
        engine().assets().add<Material>("Road");
        engine().assets().add<Sprite>("Lock");
    }

    // The file name is what a scene writes after "prefab": a prefab called Car is looked for in
    // prefabs/Car.json. The "name" inside the text is separate and names the object that gets
    // built.
    void writePrefab(const std::string& name, const std::string& text) {
        writeContent("prefabs/" + name + ".json", text);
    }
};

// --- Objects ---------------------------------------------------------------------------

TEST_F(SceneLoaderTest, BuildsTheHierarchyWithNamesTagsActiveFlagsAndLocalPoses) {
    load(R"({"scene": "Test", "objects": [
        {"name": "World", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "children": [
            {"name": "Player", "tag": "Player", "position": [0, 0, 5]},
            {"name": "Hidden", "active": false, "children": [{"name": "Deep"}]},
            {"name": "Player"}]},
        {"name": "Camera"}]})");

    // World and Camera are the roots; the four other objects in the text hang below World and must
    // not be counted here.
    ASSERT_EQ(engine().roots().size(), 2u);
    GameObject& world = at("/World");
    EXPECT_EQ(world.localPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(world.localRotation().yawDegrees(), 90.0f, 1e-3f);
    EXPECT_EQ(world.localScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(world.childCount(), 3);
    EXPECT_EQ(world.child(0)->name(), "Player");
    EXPECT_EQ(world.child(1)->name(), "Hidden");

    GameObject& player = at("/World/Player");
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.localPosition(), (Vec3{0, 0, 5}));
    // World has two children called Player. A path without an index means the first, and [1],
    // counted from zero among siblings of that name, means the second. That one is third in the
    // list of children and wrote no tag, so it has the default.
    EXPECT_EQ(at("/World/Player[1]").tag(), "Untagged");
    EXPECT_EQ(at("/Camera").localScale(), (Vec3{1, 1, 1}));

    EXPECT_TRUE(player.activeInHierarchy());
    EXPECT_FALSE(at("/World/Hidden").activeSelf());
    GameObject* deep = at("/World/Hidden").findChild("Deep");
    ASSERT_NE(deep, nullptr);
    // Switching Hidden off leaves Deep's own flag alone. Deep is inactive only through its parent,
    // so the two questions have different answers.
    EXPECT_TRUE(deep->activeSelf());
    EXPECT_FALSE(deep->activeInHierarchy());
}

TEST_F(SceneLoaderTest, BuildsOnlyWhileStaging) {
    // Calls the loader directly, without the stage() wrapper the file tests use, so the engine is
    // not staging. The refusal must come before any object is made, or the list of roots checked
    // next would not be empty.
    EXPECT_THROW(SceneLoader::buildFromText(engine(), R"({"objects": []})", kLabel),
                 std::logic_error);
    EXPECT_TRUE(engine().roots().empty());
}

// --- Fields ----------------------------------------------------------------------------

TEST_F(SceneLoaderTest, SetsFieldsOfEveryKindBeforeAwake) {
    load(R"({"objects": [
        {"name": "Car", "components": [{"type": "Probe", "fields": {
            "speed": 12.5, "laps": 3, "armed": true, "title": "Red",
            "offset": [1, 0, -2], "tint": [1, 0.5, 0.25, 1],
            "target": "/Track/Gate[1]", "partner": "/Other", "material": "Road", "badge": "Lock",
            "waypoints": ["/Track/Gate", "/Track/Gate[1]", "/Other"],
            "reward": {"item": "coin", "count": 2},
            "rewards": [{"item": "key"}, {"item": "star", "count": 5}]}}]},
        {"name": "Track", "children": [{"name": "Gate"}, {"name": "Gate"}]},
        {"name": "Other", "components": [{"type": "Probe", "enabled": false}]}]})");

    const Probe& p = component<Probe>("/Car");
    EXPECT_FLOAT_EQ(p.speed, 12.5f);
    // awake() copied speed when it ran. 12.5 here means the field was already filled; 0 would mean
    // awake() came first, and -1 that it did not run.
    EXPECT_FLOAT_EQ(p.speedAtAwake, 12.5f);
    EXPECT_EQ(p.laps, 3);
    EXPECT_TRUE(p.armed);
    EXPECT_EQ(p.title, "Red");
    EXPECT_EQ(p.offset, (Vec3{1, 0, -2}));
    EXPECT_EQ(p.tint, (Color{1, 0.5f, 0.25f, 1}));
    // References point forward: Track and Other come after Car in the file.
    EXPECT_EQ(p.target, at("/Track").child(1));
    // The file names the object /Other, and the loader has to pick the Probe on it. The disabled
    // state of that Probe does not stop it from being found.
    EXPECT_EQ(p.partner, &component<Probe>("/Other"));
    EXPECT_EQ(p.material, engine().assets().find<Material>("Road"));
    EXPECT_EQ(p.badge, engine().assets().find<Sprite>("Lock"));
    EXPECT_EQ(p.waypoints, (std::vector<GameObject*>{at("/Track").child(0), at("/Track").child(1),
                                                     &at("/Other")}));
    EXPECT_EQ(p.reward.item, "coin");
    EXPECT_EQ(p.reward.count, 2);
    ASSERT_EQ(p.rewards.size(), 2u);
    EXPECT_EQ(p.rewards[0].item, "key");
    // The first reward wrote only its item, so count keeps the struct's default of 0 instead of
    // taking over a number from a neighbour or from the single reward field.
    EXPECT_EQ(p.rewards[0].count, 0);
    EXPECT_EQ(p.rewards[1].count, 5);

    // "enabled" stands beside "type" in the component entry, not inside "fields", because it
    // belongs to the component itself and not to what Probe registers.
    EXPECT_FALSE(component<Probe>("/Other").enabled());
}

TEST_F(SceneLoaderTest, KeepsSeveralComponentsOfOneTypeInFileOrder) {
    load(R"({"objects": [{"name": "Barrier", "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 1, 1]}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 4], "isTrigger": true}}]}]})");

    // Two components of one type are told apart by position alone, and overrides such as
    // "BoxCollider[1]" count on it, so file order has to survive loading. The first collider also
    // shows that isTrigger is false when not written.
    const auto colliders = at("/Barrier").getComponents<BoxCollider>();
    ASSERT_EQ(colliders.size(), 2u);
    EXPECT_EQ(colliders[0]->size(), (Vec3{4, 1, 1}));
    EXPECT_FALSE(colliders[0]->isTrigger());
    EXPECT_EQ(colliders[1]->size(), (Vec3{1, 1, 4}));
    EXPECT_TRUE(colliders[1]->isTrigger());
}

// Every engine type: each field a file sets reads back, through the registry, as written.
TEST_F(SceneLoaderTest, EngineTypesReadEveryFieldTheFileSets) {
    // The text is kept because it serves twice: it is loaded, then parsed again as the expected
    // result. The fractions in it, such as 0.25, 0.125 and 0.0625, are exact in binary. A value
    // like 0.1 would be rounded when stored as a float and would no longer equal the file's number
    // when read back, so new values should be exact too.
    const std::string text = R"({"objects": [
        {"name": "Hud", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0.5, 1],
                "pivot": [0, 0.5], "offset": [12, -8], "size": [300, 64], "layer": 2,
                "blocksInput": true, "background": [0, 0, 0, 0.5], "cornerRadius": 6}},
            {"type": "Text", "fields": {"text": "Lap 1", "fontSize": 32, "color": [1, 1, 0, 1],
                "align": "left", "bold": true}},
            {"type": "Image", "fields": {"sprite": "Lock", "color": [0.5, 0.5, 0.5, 1],
                "fillMethod": "radial", "fill": 0.25}},
            {"type": "Animator", "fields": {"states": [
                {"name": "Idle", "tint": [1, 1, 1, 1], "pulse": false},
                {"name": "Alert", "tint": [1, 0.25, 0, 1], "pulse": true}]}}]},
        {"name": "Menu", "components": [
            {"type": "Button", "fields": {"interactable": false, "label": "Go", "key": "Return",
                "padButton": "a", "color": [0, 0.5, 1, 1], "bindings": [
                {"target": "/Game", "type": "Probe", "operation": "SetLaps", "argument": 4},
                {"target": "/Game", "type": "Probe", "operation": "Fire"},
                {"target": "/Hud", "type": "GameObject", "operation": "SetActive",
                 "argument": false}]}},
            {"type": "Toggle", "fields": {"interactable": true, "label": "Sound", "key": "S",
                "padButton": "y", "isOn": true, "bindings": []}}]},
        {"name": "Road", "components": [
            {"type": "Renderer", "fields": {"shape": "polygon", "size": [2, 0, 3],
                "cornerRadius": 0.5, "points": [[0, 0, 0], [4, 0, 0], [0, 0, 4]],
                "lineWidth": 0.25, "layer": 1, "material": "Road"}},
            {"type": "SpriteRenderer", "fields": {"color": [1, 0, 0, 1], "size": [1, 0, 1],
                "icon": "star", "layer": 5}},
            {"type": "Camera", "fields": {"viewHeight": 40, "zoom": 1.5,
                "clearColor": [0, 0, 0.25, 1], "rotateWithObject": true}}]},
        {"name": "Car", "components": [
            {"type": "RigidBody", "fields": {"bodyType": "kinematic", "mass": 1200,
                "linearDamping": 0.5, "angularDamping": 2, "bullet": true}},
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0, 0.5],
                "size": [2, 1, 4], "friction": 0.75, "restitution": 0.25, "density": 2,
                "contactOffset": 0.125}},
            {"type": "CircleCollider", "fields": {"isTrigger": false, "center": [1, 0, 0],
                "radius": 1.5, "friction": 0.5, "restitution": 0, "density": 1,
                "contactOffset": 0.0625}}]},
        {"name": "Game", "components": [{"type": "Probe"}]}]})";
    load(text);

    // Turns live references back into the paths a file would hold, which lets the loop below
    // compare bindings and their targets as plain JSON.
    LiveContext context(engine());
    const json document = json::parse(text);
    for (const json& node : document["objects"]) {
        const GameObject& object = at("/" + node["name"].get<std::string>());
        const auto& components = object.components();
        // The loop pairs component i with entry i of the file, so the counts must agree first;
        // otherwise an index could run past the shorter list.
        ASSERT_EQ(components.size(), node["components"].size());
        for (std::size_t i = 0; i < components.size(); ++i) {
            const Component& c = *components[i];
            const json& entry = node["components"][i];
            ASSERT_EQ(c.typeName(), entry["type"]);
            // The Probe on /Game has no "fields" key. It gets an empty object here, so the loop
            // over fields simply has nothing to do.
            const json fields = entry.value("fields", json::object());
            for (const auto& [name, value] : fields.items()) {
                // Walks the fields the file wrote, not the ones the type registers, so a newly
                // registered field goes unchecked until it is added to the text above.
                const FieldInfo* field = c.typeInfo()->field(name);
                ASSERT_NE(field, nullptr) << c.typeName() << "." << name;
                // The getter gives the live value back as JSON. Enums must return as their names
                // ("polygon", "kinematic") and references as paths, or the comparison with the
                // written value fails.
                EXPECT_EQ(field->get(c, context), value)
                    << object.path() << " " << c.typeName() << "." << name;
            }
        }
    }

    // Names map to the right values, not only to themselves.
    EXPECT_EQ(component<Image>("/Hud").fillMethod, Image::FillMethod::Radial);
    EXPECT_EQ(component<Renderer>("/Road").shape, Renderer::Shape::Polygon);
    EXPECT_EQ(component<RigidBody>("/Car").bodyType, BodyType::Kinematic);
    EXPECT_EQ(component<UiRect>("/Hud").anchorMin, (Vec2{0, 1}));
    EXPECT_TRUE(component<Toggle>("/Menu").isOn());
    // Loading the list of states does not enter one of them: the animator has Idle and Alert, yet
    // its current state is still empty.
    EXPECT_EQ(component<Animator>("/Hud").currentState(), "");
}

TEST_F(SceneLoaderTest, LoadedBindingsCallTheirTargets) {
    load(R"({"objects": [
        {"name": "Menu", "components": [{"type": "Button", "fields": {"bindings": [
            {"target": "/Game", "type": "Probe", "operation": "SetLaps", "argument": 7},
            {"target": "/Game", "type": "Probe", "operation": "Fire"},
            {"target": "/Menu/Panel", "type": "GameObject", "operation": "SetActive",
             "argument": false}]}}],
         "children": [{"name": "Panel"}]},
        {"name": "Game", "components": [{"type": "Probe"}]}]})");

    const Button& button = component<Button>("/Menu");
    ASSERT_EQ(button.bindings.size(), 3u);
    // /Game stands after /Menu in the file, so this target can be found only once the whole tree
    // has been built.
    EXPECT_EQ(button.bindings[0].target, &at("/Game"));
    // The kind follows the operation's parameter: SetLaps takes an int, Fire takes nothing, and
    // SetActive takes a bool. The stored value must sit in the matching member, here i.
    EXPECT_EQ(button.bindings[0].argument.kind, ArgKind::Int);
    EXPECT_EQ(button.bindings[0].argument.i, 7);
    EXPECT_EQ(button.bindings[1].argument.kind, ArgKind::None);
    EXPECT_EQ(button.bindings[2].argument.kind, ArgKind::Bool);

    // One click has to run all three bindings. SetLaps(7) leaves laps at 7, Fire raises fired from
    // 0 to 1, and SetActive(false) switches off Panel, which is a child of the button's own
    // object.
    ASSERT_TRUE(component<Button>("/Menu").click());
    EXPECT_EQ(component<Probe>("/Game").laps, 7);
    EXPECT_EQ(component<Probe>("/Game").fired, 1);
    EXPECT_FALSE(at("/Menu/Panel").activeSelf());
}

// --- Prefabs ---------------------------------------------------------------------------

class PrefabTest : public SceneLoaderTest {
  protected:
    // Builds three layers the tests below rely on: SportsCar is an instance of Car, and Car
    // contains an instance of Wheel. Changing a value in one of these texts changes what several
    // tests expect.
    void SetUp() override {
        SceneLoaderTest::SetUp();
        // "./Hub" is relative to the Wheel itself, so it must still lead to the Hub when a Car
        // places this prefab under another name.
        writePrefab("Wheel", R"({"name": "Wheel",
            "components": [{"type": "Probe", "fields": {"title": "wheel", "target": "./Hub"}}],
            "children": [{"name": "Hub"}]})");
        // Car's own relative paths start at the Car; so do the ones it writes into its
        // nested Wheel (the override), while Wheel's own start at the Wheel.
        writePrefab("Car", R"({"name": "Car", "position": [0, 0, 1],
            "components": [{"type": "Probe", "fields": {"speed": 5, "target": "./Body",
                                                        "title": "car"}}],
            "children": [
                {"name": "Body", "components": [{"type": "Probe", "fields": {"partner": "."}}]},
                {"prefab": "Wheel", "name": "FrontWheel", "position": [1, 0, 0],
                 "override": {"": {"Probe": {"partner": "."}}}}]})");
        // A prefab whose root is an instance of another.
        writePrefab("SportsCar", R"({"prefab": "Car", "name": "SportsCar",
            "override": {"": {"Probe": {"speed": 20}}}})");
    }
};

TEST_F(PrefabTest, InstancesCarryTheirOwnReferencesAndTakeOverrides) {
    load(R"({"objects": [
        {"prefab": "Car", "name": "Car_1", "position": [5, 0, 0], "tag": "Player",
         "override": {"": {"Probe": {"speed": 9}}, "Body": {"Probe": {"title": "red"}}},
         "children": [{"name": "Trailer"}]},
        {"prefab": "Car"}]})");

    GameObject& first = at("/Car_1");
    EXPECT_EQ(first.tag(), "Player");
    EXPECT_EQ(first.localPosition(), (Vec3{5, 0, 0}));
    // The override replaces speed alone, 5 becoming 9. The title, from the same component of the
    // prefab, stays "car", so an override is laid over the prefab's fields and does not replace
    // the whole set.
    EXPECT_FLOAT_EQ(component<Probe>("/Car_1").speed, 9.0f);
    EXPECT_EQ(component<Probe>("/Car_1").title, "car");
    EXPECT_EQ(component<Probe>("/Car_1/Body").title, "red");
    // The prefab brings Body and FrontWheel; children written on the instance are added after
    // them, which puts Trailer at index 2.
    ASSERT_EQ(first.childCount(), 3);
    EXPECT_EQ(first.child(2)->name(), "Trailer");

    // The untouched instance keeps the prefab's values.
    GameObject& second = at("/Car");
    // This instance wrote no position and so takes the prefab's own (0, 0, 1). The first one wrote
    // (5, 0, 0), which replaced that position and was not added to it.
    EXPECT_EQ(second.localPosition(), (Vec3{0, 0, 1}));
    EXPECT_FLOAT_EQ(component<Probe>("/Car").speed, 5.0f);
    EXPECT_EQ(component<Probe>("/Car/Body").title, "");

    // Runs the same checks on both copies. Each reference has to stay within its own instance: if
    // paths were resolved once for the prefab and then shared, one of the two cars would point
    // into the other.
    for (const std::string root : {"/Car_1", "/Car"}) {
        SCOPED_TRACE(root);
        EXPECT_EQ(component<Probe>(root).target, &at(root + "/Body"));
        EXPECT_EQ(component<Probe>(root + "/Body").partner, &component<Probe>(root));
        const Probe& wheel = component<Probe>(root + "/FrontWheel");
        EXPECT_EQ(wheel.title, "wheel");
        // The prefab's root is called Wheel but the instance is FrontWheel, so "./Hub" has to
        // start from the object that was built and not from the name in the prefab file.
        EXPECT_EQ(wheel.target, &at(root + "/FrontWheel/Hub"));
        // Car wrote this "." in its override of the wheel. It therefore means the Car, although
        // the field sits on the wheel, where the prefab's own "." would have meant the wheel.
        EXPECT_EQ(wheel.partner, &component<Probe>(root));
        EXPECT_EQ(at(root + "/FrontWheel").localPosition(), (Vec3{1, 0, 0}));
    }
}

TEST_F(PrefabTest, APrefabBuiltOnAnotherTakesBothLayersOfSettings) {
    load(R"({"objects": [
        {"prefab": "SportsCar"},
        {"prefab": "SportsCar", "name": "Fast", "override": {"": {"Probe": {"speed": 30}}}}]})");

    // Speed is written in up to three places and the outermost one wins: Car says 5, SportsCar 20
    // and, for Fast, the scene 30.
    EXPECT_FLOAT_EQ(component<Probe>("/SportsCar").speed, 20.0f);
    // Neither the scene nor SportsCar gives a position, so Car's (0, 0, 1) comes through both
    // layers.
    EXPECT_EQ(at("/SportsCar").localPosition(), (Vec3{0, 0, 1}));
    EXPECT_FLOAT_EQ(component<Probe>("/Fast").speed, 30.0f);
    // "./Body" was written in Car, two layers below the scene, and must lead to the Body of the
    // instance renamed Fast.
    EXPECT_EQ(component<Probe>("/Fast").target, &at("/Fast/Body"));
}

TEST_F(PrefabTest, OverridesPickTheKthComponentOfAType) {
    // Both colliders start with the same size: the first by default, the second because the file
    // says so. After the override, only the index [1] can explain which of them changed.
    writePrefab("Gate", R"({"name": "Gate", "components": [
        {"type": "BoxCollider"}, {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})");
    load(R"({"objects": [{"prefab": "Gate",
        "override": {"": {"BoxCollider[1]": {"size": [3, 1, 3]}}}}]})");

    const auto colliders = at("/Gate").getComponents<BoxCollider>();
    ASSERT_EQ(colliders.size(), 2u);
    // Still the default size. An override that ignored its index, or that went to every
    // BoxCollider, would have made this (3, 1, 3).
    EXPECT_EQ(colliders[0]->size(), (Vec3{1, 1, 1}));
    EXPECT_EQ(colliders[1]->size(), (Vec3{3, 1, 3}));
}

// --- Files -----------------------------------------------------------------------------

TEST_F(SceneLoaderTest, FilesAreNamedFromTheContentFolderInMessages) {
    writeContent("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [
        {"type": "Nope"}]}]})");
    // The same file by a path relative to the content folder and by its full path. Both must give
    // the same message, so what an author reads does not depend on how the loader was called.
    const std::filesystem::path files[] = {"scenes/Broken.json",
                                           contentDir() / "scenes/Broken.json"};
    for (const auto& file : files) {
        try {
            stage([&] { SceneLoader::build(engine(), file); });
            // Reached only if the build did not throw; without it, a scene that loaded by mistake
            // would let the test pass.
            ADD_FAILURE() << "no error for " << file;
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the message begins with the text. The next check makes sure the folder's
            // full path appears nowhere in it.
            EXPECT_EQ(message.rfind("scenes/Broken.json: /A: ", 0), 0u) << message;
            EXPECT_EQ(message.find(contentDir().string()), std::string::npos) << message;
        }
    }
    // Object A was valid up to its component, so both failed builds had something to undo.
    EXPECT_TRUE(engine().roots().empty());
}

TEST_F(SceneLoaderTest, BuildsASceneFileFromTheContentFolder) {
    writeContent("scenes/Small.json", R"({"scene": "Small", "objects": [{"name": "Only"}]})");
    // The path is given relative to the content folder, and the loader has to find the file there
    // itself.
    stage([&] { SceneLoader::build(engine(), "scenes/Small.json"); });
    EXPECT_EQ(at("/Only").name(), "Only");
}

// Parsed files are shared between loads; an edit, however quick and even of the same size,
// must still be what the next load builds.
TEST_F(SceneLoaderTest, ASceneEditedBetweenLoadsBuildsItsNewTextWithItsPrefabs) {
    writePrefab("Sign", R"({"name": "Sign", "tag": "old"})");
    writeContent("scenes/Small.json",
                 R"({"scene": "Small", "objects": [{"name": "Only"}, {"prefab": "Sign"}]})");
    stage([&] { SceneLoader::build(engine(), "scenes/Small.json"); });
    ASSERT_EQ(at("/Sign").tag(), "old");
    // Clears the first build away. Otherwise the old /Sign would still be found first by its path,
    // and the old /Only would make the last check fail.
    for (GameObject* root : engine().roots()) {
        engine().destroyImmediate(*root);
    }

    writePrefab("Sign", R"({"name": "Sign", "tag": "new"})");
    // "Ando" is as long as "Only", and "new" as long as "old", so neither file changes size. A
    // check by size alone, or by a coarse time stamp, would miss both edits.
    writeContent("scenes/Small.json",
                 R"({"scene": "Small", "objects": [{"name": "Ando"}, {"prefab": "Sign"}]})");
    stage([&] { SceneLoader::build(engine(), "scenes/Small.json"); });
    EXPECT_EQ(at("/Ando").name(), "Ando");
    // The prefab is a document of its own and has to be checked for changes as well; reading only
    // the scene again would still build the old tag.
    EXPECT_EQ(at("/Sign").tag(), "new");
    EXPECT_EQ(engine().findByPath("/Only"), nullptr);
}

TEST_F(SceneLoaderTest, SharedDocumentsAreReusedUntilTheTextChangesAndBrokenTextIsNeverKept) {
    const std::filesystem::path file = contentDir() / "scenes/Doc.json";
    writeContent("scenes/Doc.json", R"({"n": 1})");
    const auto first = readSharedContentJson(file, "scenes/Doc.json");
    // Compares the handles and not the contents: an unchanged file must give back the very same
    // document, not an equal one parsed a second time.
    EXPECT_EQ(readSharedContentJson(file, "scenes/Doc.json"), first);

    // The closing brace is missing. The kept {"n": 1} must not be handed out in its place, since
    // the file no longer says that.
    writeContent("scenes/Doc.json", R"({"n": 2)");
    try {
        readSharedContentJson(file, "scenes/Doc.json");
        ADD_FAILURE() << "broken JSON was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Doc.json: invalid JSON"), std::string::npos)
            << e.what();
    }
    writeContent("scenes/Doc.json", R"({"n": 3})");
    // The failed read in between must leave nothing behind, neither the error nor the first
    // document, so the mended text gives 3.
    EXPECT_EQ(readSharedContentJson(file, "scenes/Doc.json")->at("n"), 3);

    // Drops what is kept, so the next read has to go to the file again. Its contents are
    // unchanged, and the value is still 3.
    forgetSharedContentJson();
    const auto fresh = readSharedContentJson(file, "scenes/Doc.json");
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->at("n"), 3);

    // A kept document must not hide that its file is gone: the read has to fail even though the
    // same text was returned a moment ago.
    std::filesystem::remove(file);
    EXPECT_THROW(readSharedContentJson(file, "scenes/Doc.json"), ContentError);
}

// --- Errors ----------------------------------------------------------------------------

struct ErrorCase {
    // Becomes part of the test's name, so it must be unique within the list and made of letters
    // and digits, as GoogleTest requires.
    const char* name;
    std::string scene;
    // Each part is looked for on its own, in no particular order, so a case can pin down the place
    // and the reason without fixing the wording between them.
    std::vector<std::string> expected;  // substrings of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ErrorCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class SceneErrorTest : public SceneLoaderTest, public ::testing::WithParamInterface<ErrorCase> {
  protected:
    void SetUp() override {
        SceneLoaderTest::SetUp();
        // A prefab that loads without errors. The override cases use it, so that the mistake can
        // lie only in what the scene writes over it.
        writePrefab("Plain", R"({"name": "Plain", "components": [{"type": "Probe"}],
            "children": [{"name": "Part"}]})");
        writePrefab("BadField", R"({"name": "BadField",
            "components": [{"type": "Probe", "fields": {"nope": 1}}]})");
        // Valid JSON with a known field; it fails only when "./Missing" is resolved against the
        // built instance.
        writePrefab("BadRef", R"({"name": "BadRef",
            "components": [{"type": "Probe", "fields": {"target": "./Missing"}}]})");
        // Each of the two contains the other. Loading LoopA opens LoopB, whose child asks for
        // LoopA again, and the loader has to stop there and report the chain instead of recursing
        // without end.
        writePrefab("LoopA", R"({"name": "LoopA", "children": [{"prefab": "LoopB"}]})");
        writePrefab("LoopB", R"({"name": "LoopB", "children": [{"prefab": "LoopA"}]})");
        // The text breaks off after a comma, so it fails in the parser, before any object of the
        // prefab is looked at.
        writeContent("prefabs/Garbled.json", R"({"name": "Garbled",)");
    }
};

TEST_P(SceneErrorTest, NamesTheFileObjectAndFieldAndLeavesNothingBehind) {
    const ErrorCase& c = GetParam();
    const std::string message = loadError(c.scene);
    // An empty message means that no error was raised. Going on would only add a failure for each
    // expected part and bury the real cause.
    ASSERT_FALSE(message.empty()) << "the scene loaded";
    for (const std::string& part : c.expected) {
        EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' not in: " << message;
    }
    EXPECT_TRUE(engine().roots().empty());
    // Checked besides the roots because a component could stay registered with the engine after
    // its object was dropped from the tree.
    EXPECT_TRUE(engine().liveComponents().empty());
}

// A Probe on /Car with the given fields, next to /Other (no Probe) and /Game (a Probe).
std::string probeScene(const std::string& fields) {
    // The argument is pasted in as it is, so it must be a complete JSON object with its braces,
    // such as {"sped": 3}. A slip in it would show up as invalid JSON and not as the error the
    // case is about.
    return R"({"objects": [{"name": "Car", "components": [{"type": "Probe", "fields": )" + fields +
           R"(}]}, {"name": "Other"}, {"name": "Game", "components": [{"type": "Probe"}]}]})";
}

// A Button on /Menu with one binding, next to /Other (no Probe) and /Game (a Probe).
std::string buttonScene(const std::string& binding) {
    // The argument is one complete binding object and becomes the only entry of the list, which is
    // why the expected messages speak of element 0.
    return R"({"objects": [{"name": "Menu", "components": [{"type": "Button",)"
           R"( "fields": {"bindings": [)" +
           binding +
           R"(]}}]}, {"name": "Other"}, {"name": "Game", "components": [{"type": "Probe"}]}]})";
}

// Messages run from file to object path to field to reason. In MalformedJson the stray brace is
// the 14th character, hence column 14. An object whose name is not known yet appears by its place,
// as /<objects[0]>. A mistake inside a prefab names the prefab's file but the path in the scene,
// while a wrong override names the scene file, where it was written. The lambda at the end turns
// each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneErrorTest,
    ::testing::Values(
        // --- The file.
        ErrorCase{"MalformedJson",
                  R"({"objects": [}]})",
                  {"scenes/Test.json: invalid JSON", "line 1, column 14"}},
        ErrorCase{"UnknownTopLevelKey",
                  R"({"objects": [], "objcts": []})",
                  {"scenes/Test.json: unknown key 'objcts'"}},
        ErrorCase{"MissingObjectList",
                  R"({"scene": "Test"})",
                  {"scenes/Test.json: a scene needs an 'objects' list"}},
        // --- Objects.
        ErrorCase{"UnknownObjectKey",
                  R"({"objects": [{"name": "Car", "postion": [0, 0, 0]}]})",
                  {"scenes/Test.json: /Car: unknown key 'postion'"}},
        ErrorCase{"MissingName",
                  R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"tag": "X"}]}]})",
                  {"scenes/Test.json: /B/<children[0]>: an object needs a 'name'"}},
        ErrorCase{"SlashInName",
                  R"({"objects": [{"name": "A/B"}]})",
                  {"scenes/Test.json: /A/B: ", "may not contain '/'"}},
        ErrorCase{"ObjectNotAnObject",
                  R"({"objects": [42]})",
                  {"scenes/Test.json: /<objects[0]>: expected an object, got 42"}},
        ErrorCase{"BadPosition",
                  R"({"objects": [{"name": "Car", "position": [1, 2]}]})",
                  {"scenes/Test.json: /Car: position: expected [x, y, z]"}},
        ErrorCase{"BadActiveFlag",
                  R"({"objects": [{"name": "Car", "active": "yes"}]})",
                  {"scenes/Test.json: /Car: active: expected a boolean"}},
        // --- Components.
        ErrorCase{"UnknownType",
                  R"({"objects": [{"name": "Car", "components": [{"type": "Nope"}]}]})",
                  {"scenes/Test.json: /Car: components[0]: unknown component type 'Nope'"}},
        ErrorCase{
            "UnknownComponentKey",
            R"({"objects": [{"name": "Car", "components": [{"type": "Probe", "feilds": {}}]}]})",
            {"scenes/Test.json: /Car: components[0]: unknown key 'feilds'"}},
        ErrorCase{"UnknownField",
                  probeScene(R"({"sped": 3})"),
                  {"scenes/Test.json: /Car: Probe.sped: unknown field", "speed"}},
        ErrorCase{"ReadOnlyField",
                  R"({"objects": [{"name": "Hud", "components": [{"type": "Animator",
                      "fields": {"currentState": "Idle"}}]}]})",
                  {"scenes/Test.json: /Hud: Animator.currentState: the field is read only"}},
        ErrorCase{"WrongValueType",
                  probeScene(R"({"speed": "fast"})"),
                  {"scenes/Test.json: /Car: Probe.speed: expected a number"}},
        ErrorCase{"WrongEnumName",
                  R"({"objects": [{"name": "Car", "components": [{"type": "RigidBody",
                      "fields": {"bodyType": "flying"}}]}]})",
                  {"scenes/Test.json: /Car: RigidBody.bodyType: expected one of \"static\", "
                   "\"kinematic\", \"dynamic\", got \"flying\""}},
        ErrorCase{"WrongAlignment",
                  R"({"objects": [{"name": "Label", "components": [{"type": "Text",
                      "fields": {"align": "middle"}}]}]})",
                  {"scenes/Test.json: /Label: Text.align: ", "\"middle\""}},
        ErrorCase{"RecordWithUnknownField",
                  probeScene(R"({"reward": {"itm": "coin"}})"),
                  {"scenes/Test.json: /Car: Probe.reward: unknown field 'itm'"}},
        ErrorCase{"UnknownAsset",
                  probeScene(R"({"material": "Gravel"})"),
                  {"scenes/Test.json: /Car: Probe.material: unknown asset 'Gravel'"}},
        // --- References.
        ErrorCase{"DanglingReference",
                  R"({"objects": [{"name": "Levels", "children": [{"name": "EndPoint",
                      "components": [{"type": "Probe", "fields": {"target": "/Vehicles"}}]}]}]})",
                  {"scenes/Test.json: /Levels/EndPoint: Probe.target: no object at path "
                   "'/Vehicles'"}},
        ErrorCase{"IndexPastTheLastSibling",
                  probeScene(R"({"target": "/Other[1]"})"),
                  {"scenes/Test.json: /Car: Probe.target: ", "/Other[1]"}},
        ErrorCase{"ReferenceLackingTheComponent",
                  probeScene(R"({"partner": "/Other"})"),
                  {"scenes/Test.json: /Car: Probe.partner: ", "/Other"}},
        ErrorCase{"DanglingReferenceInAList",
                  probeScene(R"({"waypoints": ["/Game", "/Nowhere"]})"),
                  {"scenes/Test.json: /Car: Probe.waypoints: element 1: ", "'/Nowhere'"}},
        ErrorCase{"RelativePathInASceneFile",
                  probeScene(R"({"target": "./Other"})"),
                  {"scenes/Test.json: /Car: Probe.target: relative path './Other' outside a "
                   "prefab"}},
        // --- Bindings.
        ErrorCase{"BindingToAnUnknownType",
                  buttonScene(R"({"target": "/Game", "type": "Nope", "operation": "Fire"})"),
                  {"scenes/Test.json: /Menu: Button.bindings: element 0: unknown type 'Nope'"}},
        ErrorCase{"BindingToAnUnknownOperation",
                  buttonScene(R"({"target": "/Game", "type": "Probe", "operation": "Explode"})"),
                  {"/Menu: Button.bindings: element 0: type Probe has no operation 'Explode'"}},
        ErrorCase{"BindingWithAWrongArgument",
                  buttonScene(R"({"target": "/Game", "type": "Probe", "operation": "SetLaps",
                                   "argument": "three"})"),
                  {"/Menu: Button.bindings: element 0: argument of Probe.SetLaps: ",
                   "expected an integer"}},
        ErrorCase{"BindingWithoutItsArgument",
                  buttonScene(R"({"target": "/Game", "type": "Probe", "operation": "SetLaps"})"),
                  {"Probe.SetLaps needs an argument of type int"}},
        ErrorCase{"BindingWithAnArgumentItDoesNotTake",
                  buttonScene(R"({"target": "/Game", "type": "Probe", "operation": "Fire",
                                   "argument": 1})"),
                  {"Probe.Fire takes no argument"}},
        ErrorCase{"BindingToATargetLackingTheType",
                  buttonScene(R"({"target": "/Other", "type": "Probe", "operation": "Fire"})"),
                  {"/Menu: Button.bindings: element 0: target /Other has no Probe component"}},
        ErrorCase{"BindingToAMissingTarget",
                  buttonScene(R"({"target": "/Gone", "type": "Probe", "operation": "Fire"})"),
                  {"element 0: target: no object at path '/Gone'"}},
        ErrorCase{"BindingWithoutATarget",
                  buttonScene(R"({"type": "Probe", "operation": "Fire"})"),
                  {"element 0: binding Probe.Fire needs a target"}},
        ErrorCase{"SetActiveWithoutABool",
                  buttonScene(R"({"target": "/Other", "type": "GameObject",
                                   "operation": "SetActive", "argument": 1})"),
                  {"argument of GameObject.SetActive: expected a boolean"}},
        ErrorCase{"GameObjectOperationOtherThanSetActive",
                  buttonScene(R"({"target": "/Other", "type": "GameObject",
                                   "operation": "Destroy"})"),
                  {"GameObject has no operation 'Destroy'"}},
        ErrorCase{"BindingWithAnUnknownKey",
                  buttonScene(R"({"target": "/Game", "type": "Probe", "operation": "Fire",
                                   "arg": 1})"),
                  {"unknown binding key 'arg'"}},
        // --- Prefabs.
        ErrorCase{"MissingPrefab",
                  R"({"objects": [{"prefab": "Ghost"}]})",
                  {"scenes/Test.json: /<objects[0]>: no prefab 'Ghost' (prefabs/Ghost.json)"}},
        ErrorCase{"PrefabNameLeavingTheFolder",
                  R"({"objects": [{"prefab": "../scenes/Test"}]})",
                  {"scenes/Test.json: /<objects[0]>: prefab: expected a prefab name"}},
        ErrorCase{"PrefabCycle",
                  R"({"objects": [{"prefab": "LoopA"}]})",
                  {"prefabs/LoopB.json: /LoopA/LoopB/<children[0]>: prefab cycle: LoopA -> "
                   "LoopB -> LoopA"}},
        ErrorCase{"MalformedPrefab",
                  R"({"objects": [{"prefab": "Garbled"}]})",
                  {"prefabs/Garbled.json: invalid JSON"}},
        ErrorCase{"ErrorInsideAPrefabNamesThePrefabFile",
                  R"({"objects": [{"prefab": "BadField", "name": "Inst"}]})",
                  {"prefabs/BadField.json: /Inst: Probe.nope: unknown field"}},
        ErrorCase{"DanglingRelativeReferenceInAPrefab",
                  R"({"objects": [{"name": "Spots", "children": [{"prefab": "BadRef"}]}]})",
                  {"prefabs/BadRef.json: /Spots/BadRef: Probe.target: no object at path "
                   "'./Missing'"}},
        ErrorCase{"UnknownInstanceKey",
                  R"({"objects": [{"prefab": "Plain", "overide": {}}]})",
                  {"scenes/Test.json: /<objects[0]>: unknown key 'overide'"}},
        ErrorCase{"OverrideOfAMissingObject",
                  R"({"objects": [{"prefab": "Plain", "override": {"Wheel": {}}}]})",
                  {"scenes/Test.json: /Plain: override: prefab Plain has no object at 'Wheel'"}},
        ErrorCase{"OverrideOfAMissingComponent",
                  R"({"objects": [{"prefab": "Plain",
                      "override": {"Part": {"Renderer": {"layer": 2}}}}]})",
                  {"scenes/Test.json: /Plain/Part: override: no Renderer component to override"}},
        ErrorCase{"OverrideOfAComponentIndexPastTheLast",
                  R"({"objects": [{"prefab": "Plain", "override": {"": {"Probe[1]": {}}}}]})",
                  {"scenes/Test.json: /Plain: override: no Probe[1] component to override"}},
        ErrorCase{"OverrideOfAnUnknownField",
                  R"({"objects": [{"prefab": "Plain", "override": {"": {"Probe": {"sped": 1}}}}]})",
                  {"scenes/Test.json: /Plain: Probe.sped: unknown field"}},
        ErrorCase{"OverrideWithAWrongValueNamesTheOverridingFile",
                  R"({"objects": [{"prefab": "Plain", "name": "P",
                      "override": {"": {"Probe": {"laps": 1.5}}}}]})",
                  {"scenes/Test.json: /P: Probe.laps: expected an integer"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& test) { return std::string(test.param.name); });

}  // namespace
