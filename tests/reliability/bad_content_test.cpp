// Broken content never crashes the game: each broken file gives one clear message naming
// the file (and the object and Type.field where there is one), and the launch either stops
// with exit code 1 or, for the settings, goes on with the defaults.
//
// Each case starts from a small, good content folder written here, breaks one file and
// runs the real binary headless on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KerbsideProcess.h"

namespace {

namespace fs = std::filesystem;
using reliability::ScratchDir;

// Writes small content folders to disk, runs the real binary on them and judges it by exit code,
// standard output and standard error. goodContent supplies a folder as a map from file name to
// text; an entry of brokenContents replaces the text of one file, and the parameterised test
// writes the result and runs it for two headless frames. The GoodContent tests hold up the rest:
// the unbroken folder must run without a word on standard error, so a complaint elsewhere stems
// from the replaced file. The cases edit this scene by searching for exact text, so its wording
// and spacing matter to them.
const char* const kGoodScene = R"({
  "scene": "Tiny",
  "objects": [
    {"name": "Canvas", "children": [
      {"name": "Panel", "active": false,
       "components": [{"type": "Text", "fields": {"text": "Hello"}}]},
      {"name": "Badge", "components": [{"type": "Image", "fields": {"sprite": "Dot"}}]},
      {"name": "ShowPanel", "components": [{"type": "Button", "fields": {"bindings": [
        {"target": "/Canvas/Panel", "type": "GameObject", "operation": "SetActive", "argument": true}]}}]},
      {"prefab": "Sign", "name": "Sign"}
    ]}
  ]
})";

// The good folder: file name -> text.
std::map<std::string, std::string> goodContent() {
    // The keys are paths inside the content folder. Several names must agree across the files:
    // Tiny is the first scene and the scene's file name, Sign is the prefab the scene uses, and
    // Dot is the sprite on Badge.
    return {
        {"game.json", R"({"firstScene": "Tiny"})"},
        {"settings.json", R"({"developerName": "Kerbside Studio", "fullscreen": false})"},
        {"assets.json", R"({"sprites": {"Dot": {"color": [1, 1, 1, 1]}}})"},
        {"scenes/Tiny.json", kGoodScene},
        {"prefabs/Sign.json",
         R"({"name": "Sign", "components": [{"type": "Text", "fields": {"text": "Stop"}}]})"},
    };
}

// Changes the first match and leaves later ones alone. The text is taken by value, so the caller's
// good scene stays as it was for the next case.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not compile in
    // a function that returns a string.
    EXPECT_NE(at, std::string::npos) << "the good content has no '" << from << "'";
    // Calling replace at npos would throw std::out_of_range; with this check a stale search text
    // gives a readable failure and the unchanged text.
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// One way to break the folder. text is the whole new content of file, not an edit to it, and file
// must be spelled as in goodContent to replace the good version. The message pieces are looked for
// one by one, so their order in the output is not checked.
struct BrokenContent {
    const char* name;
    const char* file;                  // the file that is broken
    std::string text;                  // its broken text
    int exitCode;                      // 1: the launch stops; 0: it goes on with defaults
    std::vector<std::string> message;  // what standard error must say, in pieces
};

// A scene whose one root has `depth` generations of children below it.
std::string nestedScene(int depth) {
    // For a depth of 1 this builds {"objects": [{"name": "a", "children": [{"name": "leaf"}]}]}.
    // Each generation adds two levels of JSON, an object and a list, so the depth of 10000 used
    // below makes over 20000 levels against a limit of 128.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "a", "children": [)";
    }
    text += R"({"name": "leaf"})";
    // Each "]}" closes the children list and the object of one generation; the last one, in the
    // return, closes the objects list and the root.
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text + "]}";
}

std::vector<BrokenContent> brokenContents() {
    // replaced changes the first match, so the object path a case expects follows from where that
    // match lies. The first "Text" in the scene is the type of Panel's component, hence
    // /Canvas/Panel.
    const std::string scene = kGoodScene;
    // Broken scenes, prefabs, assets and game.json stop the launch with 1, while broken settings
    // give 0 and a note about the defaults. Cutting the scene at half its length leaves brackets
    // open, and the byte 0xff cannot occur in UTF-8, so both count as invalid JSON. A radius of
    // 1e30 is valid JSON and is refused by its range, 0 to 10000. String literals side by side
    // join into one piece, so that case checks file, object, field and range in a fixed order.
    return {
        {"SceneUnknownType",
         "scenes/Tiny.json",
         replaced(scene, "\"Text\"", "\"Txet\""),
         1,
         {"scenes/Tiny.json", "/Canvas/Panel", "unknown component type 'Txet'"}},
        {"SceneUnknownField",
         "scenes/Tiny.json",
         replaced(scene, "\"text\": \"Hello\"", "\"txet\": \"Hello\""),
         1,
         {"scenes/Tiny.json", "/Canvas/Panel", "Text.txet", "unknown field"}},
        {"SceneWrongType",
         "scenes/Tiny.json",
         replaced(scene, "\"text\": \"Hello\"", "\"text\": 5"),
         1,
         {"scenes/Tiny.json", "/Canvas/Panel", "Text.text", "expected a string"}},
        {"SceneUnknownObjectKey",
         "scenes/Tiny.json",
         replaced(scene, "\"active\": false", "\"actve\": false"),
         1,
         {"scenes/Tiny.json", "/Canvas/Panel", "unknown key 'actve'"}},
        {"SceneDanglingReference",
         "scenes/Tiny.json",
         replaced(scene, "\"/Canvas/Panel\"", "\"/Canvas/Pannel\""),
         1,
         {"scenes/Tiny.json", "/Canvas/ShowPanel", "Button.bindings",
          "no object at path '/Canvas/Pannel'"}},
        {"SceneMissingAsset",
         "scenes/Tiny.json",
         replaced(scene, "\"sprite\": \"Dot\"", "\"sprite\": \"Dash\""),
         1,
         {"scenes/Tiny.json", "/Canvas/Badge", "Image.sprite", "Dash"}},
        {"SceneMissingPrefab",
         "scenes/Tiny.json",
         replaced(scene, "\"prefab\": \"Sign\"", "\"prefab\": \"Sigh\""),
         1,
         {"scenes/Tiny.json", "Sigh"}},
        {"SceneMalformedJson",
         "scenes/Tiny.json",
         scene.substr(0, scene.size() / 2),
         1,
         {"scenes/Tiny.json", "invalid JSON"}},
        {"SceneNotUtf8",
         "scenes/Tiny.json",
         replaced(scene, "Hello", "H\xff\xfe"),
         1,
         {"scenes/Tiny.json", "invalid JSON"}},
        {"SceneEmptyFile", "scenes/Tiny.json", "", 1, {"scenes/Tiny.json"}},
        {"SceneNestedTenThousandObjectsDeep",
         "scenes/Tiny.json",
         nestedScene(10000),
         1,
         {"scenes/Tiny.json: lists and objects nest deeper than 128 levels"}},
        {"SceneNumberPastItsRange",
         "scenes/Tiny.json",
         replaced(scene, R"({"type": "Text", "fields": {"text": "Hello"}})",
                  R"({"type": "CircleCollider", "fields": {"radius": 1e30}})"),
         1,
         {"scenes/Tiny.json: /Canvas/Panel: CircleCollider.radius: 1e+30 is outside the allowed "
          "range 0 to 10000"}},
        {"SceneNotAnObject", "scenes/Tiny.json", "[1, 2, 3]", 1, {"scenes/Tiny.json"}},
        {"PrefabWrongType",
         "prefabs/Sign.json",
         R"({"name": "Sign", "components": [{"type": "Text", "fields": {"text": []}}]})",
         1,
         {"prefabs/Sign.json", "Text.text"}},
        {"AssetsMalformedJson",
         "assets.json",
         R"({"sprites": {)",
         1,
         {"assets.json", "invalid JSON"}},
        {"AssetsUnknownKey",
         "assets.json",
         R"({"sprits": {}})",
         1,
         {"assets.json", "unknown key 'sprits'"}},
        {"AssetsWrongType",
         "assets.json",
         R"({"sprites": {"Dot": {"color": "white"}}})",
         1,
         {"assets.json", "Dot"}},
        {"SettingsWrongType",
         "settings.json",
         R"({"fullscreen": 3})",
         0,
         {"settings.json", "fullscreen", "using the default settings"}},
        {"SettingsUnknownKey",
         "settings.json",
         R"({"fullscren": true})",
         0,
         {"settings.json", "fullscren", "using the default settings"}},
        {"SettingsMalformedJson",
         "settings.json",
         R"({"fullscreen": )",
         0,
         {"settings.json", "invalid JSON", "using the default settings"}},
        {"GameUnknownFirstScene",
         "game.json",
         R"({"firstScene": "Tinny"})",
         1,
         {"game.json", "Tinny"}},
        {"GameWrongType", "game.json", R"({"firstScene": 3})", 1, {"game.json", "firstScene"}},
        {"GameMalformedJson", "game.json", R"({"firstScene": )", 1, {"game.json"}},
    };
}

void writeContent(const fs::path& dir, const std::map<std::string, std::string>& files) {
    for (const auto& [name, text] : files) {
        // For "scenes/Tiny.json" this makes the scenes folder, and for "game.json" the content
        // folder itself. A folder that already exists is no error, so the order of the files does
        // not matter.
        fs::create_directories((dir / name).parent_path());
        reliability::writeFile(dir / name, text);
    }
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenContent. Without it a failure would print the parameter's raw bytes.
void PrintTo(const BrokenContent& c, std::ostream* os) {
    *os << c.name;
}

class BrokenContentFile : public ::testing::TestWithParam<BrokenContent> {};

TEST_P(BrokenContentFile, GivesAClearMessageAndNeverACrash) {
    const BrokenContent& c = GetParam();
    ScratchDir scratch("content");
    const fs::path content = scratch.path() / "content";
    auto files = goodContent();
    // Overwrites the good text under the same key. A misspelt name would add an extra file instead
    // and leave the good one in place.
    files[c.file] = c.text;
    writeContent(content, files);

    // The frame limit makes a launch that succeeds end by itself. The captured streams go to the
    // scratch folder, beside the content folder and not in it.
    const auto r = reliability::runKerbside(
        {"--headless", "--content-dir", content.string(), "--frames", "2"}, "", scratch.path());
    // This comes first because a process ended by a signal has no exit code to compare; code would
    // still be -1.
    ASSERT_FALSE(r.status.signalled) << r.status.describe() << "\n" << r.err;
    EXPECT_EQ(r.status.code, c.exitCode) << r.err;
    for (const std::string& piece : c.message) {
        EXPECT_NE(r.err.find(piece), std::string::npos)
            << "standard error should say '" << piece << "':\n"
            << r.err;
    }
    // The content folder's own path is noise to an author; messages name files within it.
    EXPECT_EQ(r.err.find(content.string() + "/"), std::string::npos) << r.err;
    // An exit code of 0 could also mean that the game quit early without a word, so the cases that
    // go on with the defaults must show that the frames ran.
    if (c.exitCode == 0) {
        EXPECT_NE(r.out.find("ran 2 headless frames"), std::string::npos) << r.out;
    }
}

// The lambda turns the name of a case into the last part of the test's name, so names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentFile, ::testing::ValuesIn(brokenContents()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GoodContent, RunsWithoutAComplaint) {
    ScratchDir scratch("content");
    const fs::path content = scratch.path() / "content";
    writeContent(content, goodContent());
    const auto r = reliability::runKerbside(
        {"--headless", "--content-dir", content.string(), "--frames", "2"}, "", scratch.path());
    EXPECT_EQ(r.status.code, 0) << r.err;
    // Standard error must be exactly empty. Even a harmless warning here would blur what the
    // broken cases prove.
    EXPECT_EQ(r.err, "") << "the cases above differ from this folder in one file only";
    // No scene is named on the command line, so 'Tiny' in the output shows that firstScene from
    // game.json was followed.
    EXPECT_NE(r.out.find("ran 2 headless frames of scene 'Tiny'"), std::string::npos) << r.out;
}

TEST(GoodContent, LoadsFromARelativeContentFolder) {
    // Launchers and scripts often pass a path relative to where they run.
    ScratchDir scratch("content");
    writeContent(scratch.path() / "content", goodContent());
    // The scratch folder is passed twice: first as the place for the streams, then as the child's
    // working directory, against which "content" is resolved. The test's own working directory
    // stays as it is.
    const auto r =
        reliability::runKerbside({"--headless", "--content-dir", "content", "--frames", "2"}, "",
                                 scratch.path(), scratch.path());
    EXPECT_EQ(r.status.code, 0) << r.err;
    EXPECT_NE(r.out.find("ran 2 headless frames of scene 'Tiny'"), std::string::npos) << r.err;
}

TEST(BrokenContentInAutomation, StartAnswersWithTheReasonAndTheSessionGoesOn) {
    ScratchDir scratch("content");
    const fs::path content = scratch.path() / "content";
    auto files = goodContent();
    // The same break as SceneWrongType above, which ends a plain launch with 1. In an automation
    // session it must become an answer instead.
    files["scenes/Tiny.json"] = replaced(kGoodScene, "\"text\": \"Hello\"", "\"text\": 5");
    writeContent(content, files);
    // Two requests, one to a line, and then the input ends, which ends the session. The exit code
    // is 0 although the scene did not load.
    const auto r =
        reliability::runKerbside({"--headless", "--automation", "--content-dir", content.string()},
                                 "{\"op\":\"start\"}\n{\"op\":\"state\"}\n", scratch.path());
    EXPECT_EQ(r.status.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"ok\":false"), std::string::npos) << r.out;
    // This text has to come from the second request, so it shows that the session outlived the
    // failed start.
    EXPECT_NE(r.out.find("\"frame\":0"), std::string::npos)
        << "the session answers after the failed start: " << r.out;
    // One unbroken piece, unlike the lists above, so it also fixes the order: file, object, then
    // Type.field.
    EXPECT_NE(r.err.find("scenes/Tiny.json: /Canvas/Panel: Text.text"), std::string::npos) << r.err;
}

}  // namespace
