// How deeply content may nest. The loaders walk documents and object trees recursively,
// and content nested 10,000 objects deep once overflowed the stack; now a file nested past
// kMaxContentNesting, or objects stacked past 128 levels through prefabs, is a content
// error naming the file, and everything shallower loads.
#include <gtest/gtest.h>

#include <string>

#include "ContentFixture.h"
#include "platform/core/Assets.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"

namespace {

using platform::kMaxContentNesting;
using platform::nestsDeeperThan;

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// A scene whose one root has `depth` generations of children below it.
std::string nestedObjects(int depth) {
    return R"({"objects": [)" + repeat(R"({"name": "a", "children": [)", depth) +
           R"({"name": "leaf"})" + repeat("]}", depth) + "]}";
}

class ContentNesting : public testing_support::ContentFixture {
  protected:
    /// The ContentError's message when the scene file is built, or "".
    std::string fileError(const std::string& file) {
        try {
            stage([&] { platform::SceneLoader::build(engine(), file); });
        } catch (const platform::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ContentNesting, AFileNestedPastTheLimitIsRefusedNamingIt) {
    const std::string tooDeep = "scenes/Test.json: lists and objects nest deeper than 128 levels";
    struct Case {
        const char* what;
        std::string scene;
    };
    const Case cases[] = {
        {"objects 10,000 deep", nestedObjects(10000)},
        {"a field value 100,000 lists deep",
         R"({"objects": [{"name": "a", "components": [{"type": "Renderer", "fields": {"points": )" +
             repeat("[", 100000) + repeat("]", 100000) + "}}]}]}"},
        {"just past the limit", R"({"objects": [], "x": )" + repeat("[", kMaxContentNesting) +
                                    repeat("]", kMaxContentNesting) + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadError(c.scene), tooDeep);
        EXPECT_TRUE(engine().roots().empty());
    }

    writeContent("scenes/Deep.json", nestedObjects(5000));
    EXPECT_EQ(fileError("scenes/Deep.json"),
              "scenes/Deep.json: lists and objects nest deeper than 128 levels");
    platform::AssetLibrary assets;
    EXPECT_THROW(assets.loadFromJson(R"({"sprites": )" + repeat("[", 200) + repeat("]", 200) + "}",
                                     "assets.json"),
                 platform::ContentError);
}

TEST_F(ContentNesting, ObjectsStackedThroughPrefabsAreRefusedPastTheLimit) {
    // Each prefab's root is an instance of the next: every file is shallow, the stack is not.
    for (int i = 0; i < 200; ++i) {
        writeContent("prefabs/Chain" + std::to_string(i) + ".json",
                     R"({"prefab": "Chain)" + std::to_string(i + 1) + R"(", "name": "C)" +
                         std::to_string(i) + R"("})");
    }
    writeContent("prefabs/Chain200.json", R"({"name": "End"})");
    // Each prefab adds a child holding the next one.
    for (int i = 0; i < 100; ++i) {
        writeContent("prefabs/Nest" + std::to_string(i) + ".json",
                     R"({"name": "N)" + std::to_string(i) + R"(", "children": [{"prefab": "Nest)" +
                         std::to_string(i + 1) + R"("}]})");
    }
    writeContent("prefabs/Nest100.json", R"({"name": "End"})");

    for (const char* root : {"Chain0", "Nest0"}) {
        SCOPED_TRACE(root);
        const std::string message =
            loadError(std::string(R"({"objects": [{"prefab": ")") + root + R"("}]})");
        EXPECT_NE(message.find("objects and prefab instances nest deeper than 128 levels"),
                  std::string::npos)
            << message;
        EXPECT_EQ(message.rfind("prefabs/", 0), 0u) << "names the prefab file: " << message;
        EXPECT_TRUE(engine().roots().empty());
    }
}

TEST_F(ContentNesting, ContentWithinTheLimitLoads) {
    // Each object costs two levels: itself and its parent's "children" list.
    load(nestedObjects(kMaxContentNesting / 2 - 2));
    const platform::GameObject* o = engine().roots().front();
    int depth = 0;
    while (o->childCount() > 0) {
        o = o->child(0);
        ++depth;
    }
    EXPECT_EQ(depth, kMaxContentNesting / 2 - 2);
    EXPECT_EQ(o->name(), "leaf");
}

TEST(NestsDeeperThan, CountsListsAndObjectsButNotBracketsInStrings) {
    struct Case {
        std::string text;
        int levels;
        bool deeper;
    };
    const Case cases[] = {
        {"[[[]]]", 3, false},
        {"[[[]]]", 2, true},
        {R"({"a": [{"b": 1}]})", 3, false},
        {R"({"a": [{"b": 1}]})", 2, true},
        {R"(["[[[[", "{{{{"])", 1, false},
        {R"(["a \" [[[[ \\", [[]]])", 3, false},
        {R"(["a \" [[[[ \\", [[]]])", 2, true},
        {"[]]]][[", 1, false},  // not JSON: only the depth reached counts
        {"", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nestsDeeperThan(c.text, c.levels), c.deeper) << c.text << " past " << c.levels;
    }
}

}  // namespace
