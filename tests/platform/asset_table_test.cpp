// The asset table: clips, textures, sprites and materials read from JSON.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/TypeRegistry.h"

namespace {

using namespace platform;

// Loads short JSON texts into an AssetLibrary and checks what find returns: the values read, the
// defaults, the link from a material to its texture, and the errors of rejected texts. The JSON is
// given inline, and the second argument of loadFromJson is the name the expected messages start
// with. Each test fills a library of its own, so the order of the tests does not matter. The last
// suite runs one body over a table of bad texts, each with the message parts it must produce.
constexpr const char* kFile = "assets.json";

TEST(AssetTableTest, LoadsEveryKindOfAsset) {
    AssetLibrary assets;
    assets.loadFromJson(R"({
        "clips": {"Click": {"file": "audio/click.wav"}},
        "textures": {"Asphalt": {"pattern": "asphalt", "primary": [0.25, 0.25, 0.25],
                                 "secondary": "#ff000080", "tile": 2},
                     "Plain": {}},
        "sprites": {"Lock": {"color": [1, 0.5, 0, 1], "icon": "lock"}},
        "materials": {"Road": {"color": [0.5, 0.5, 0.5, 1], "mainTexture": "Asphalt"},
                      "Paint": {"color": [1, 1, 1, 1]}}})",
                        kFile);

    const AudioClip* click = assets.find<AudioClip>("Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->file, "audio/click.wav");

    const Texture* asphalt = assets.find<Texture>("Asphalt");
    ASSERT_NE(asphalt, nullptr);
    EXPECT_EQ(asphalt->pattern, "asphalt");
    // Three numbers give a colour without alpha, which then becomes 1.
    EXPECT_EQ(asphalt->primary, (Color{0.25f, 0.25f, 0.25f, 1}));
    // The hex pairs are red, green, blue and alpha: ff is 255/255 = 1, and 80 is 128/255, about
    // 0.5.
    EXPECT_EQ(asphalt->secondary, (Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_FLOAT_EQ(asphalt->tile, 2.0f);

    // Unset values keep the asset's defaults.
    const Texture* plain = assets.find<Texture>("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pattern, "solid");
    EXPECT_FLOAT_EQ(plain->tile, 1.0f);

    const Sprite* lock = assets.find<Sprite>("Lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->icon, "lock");
    EXPECT_EQ(lock->color, (Color{1, 0.5f, 0, 1}));

    const Material* road = assets.find<Material>("Road");
    ASSERT_NE(road, nullptr);
    // Compares pointers, so the name must have led to the very texture the library holds, not to
    // an equal copy.
    EXPECT_EQ(road->mainTexture, asphalt);
    EXPECT_EQ(road->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(assets.find<Material>("Paint")->mainTexture, nullptr);
    // Kinds are separate tables.
    EXPECT_EQ(assets.find<Sprite>("Road"), nullptr);
}

TEST(AssetTableTest, ALaterFileReusesAndUpdatesEarlierAssets) {
    AssetLibrary assets;
    assets.loadFromJson(R"({"textures": {"Asphalt": {"tile": 2}}})", "base.json");
    // Taken before the second load, so the checks below can tell an update in place from a
    // replacement.
    const Texture* before = assets.find<Texture>("Asphalt");

    assets.loadFromJson(R"({"textures": {"Asphalt": {"tile": 4}},
                            "materials": {"Road": {"mainTexture": "Asphalt"}}})",
                        "extra.json");

    // Whatever points at the texture stays valid and sees the new values.
    EXPECT_EQ(assets.find<Texture>("Asphalt"), before);
    EXPECT_FLOAT_EQ(before->tile, 4.0f);
    EXPECT_EQ(assets.find<Material>("Road")->mainTexture, before);
}

TEST(AssetTableTest, ABadFileChangesNothing) {
    AssetLibrary assets;
    assets.loadFromJson(R"({"sprites": {"Lock": {"icon": "lock"}}})", kFile);
    // Only the last section is wrong: no texture is called Gravel. The changed Lock and the new
    // texture are valid by themselves, so the checks below fail if entries are applied before the
    // whole text has been accepted.
    EXPECT_THROW(assets.loadFromJson(R"({"sprites": {"Lock": {"icon": "star"}},
                                         "textures": {"New": {}},
                                         "materials": {"Road": {"mainTexture": "Gravel"}}})",
                                     kFile),
                 ContentError);
    EXPECT_EQ(assets.find<Sprite>("Lock")->icon, "lock");
    EXPECT_EQ(assets.find<Texture>("New"), nullptr);
    EXPECT_EQ(assets.find<Material>("Road"), nullptr);
}

// One rejected text. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct AssetErrorCase {
    const char* name;
    const char* text;
    std::vector<std::string> expected;  // substrings of the message
};

// GoogleTest finds this through the argument's namespace and prints the short name for a
// parameter; without it the struct would be shown as raw bytes.
void PrintTo(const AssetErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class AssetErrorTest : public ::testing::TestWithParam<AssetErrorCase> {};

// Passes only if a ContentError with the expected parts is thrown. FAIL() returns from the test
// rather than throwing, so the catch does not see it, and an exception of another type escapes to
// GoogleTest, which reports it as a failure.
TEST_P(AssetErrorTest, NamesTheFileAndTheAsset) {
    AssetLibrary assets;
    try {
        assets.loadFromJson(GetParam().text, kFile);
        FAIL() << "the table loaded";
    } catch (const ContentError& e) {
        const std::string message = e.what();
        // The parts are looked for one by one, so their order in the message does not matter.
        for (const std::string& part : GetParam().expected) {
            EXPECT_NE(message.find(part), std::string::npos)
                << "'" << part << "' not in: " << message;
        }
    }
}

// In MalformedJson the second line has two spaces, "Click" with its quotes, a colon and a space in
// columns 1 to 11, so the stray brace is at column 12. UnknownKind also expects 'textures', so the
// message must mention the known kind beside the wrong one.
INSTANTIATE_TEST_SUITE_P(
    Tables, AssetErrorTest,
    ::testing::Values(
        AssetErrorCase{"MalformedJson",
                       "{\"clips\": {\n  \"Click\": }}",
                       {"assets.json: invalid JSON", "line 2, column 12"}},
        AssetErrorCase{"NotAnObject", "[]", {"assets.json: expected an object of asset kinds"}},
        AssetErrorCase{"UnknownKind",
                       R"({"texture": {}})",
                       {"assets.json: unknown key 'texture'", "textures"}},
        AssetErrorCase{"SectionNotAnObject",
                       R"({"clips": ["Click"]})",
                       {"assets.json: clips: expected an object of named entries"}},
        AssetErrorCase{"EntryNotAnObject",
                       R"({"clips": {"Click": "audio/click.wav"}})",
                       {"assets.json: clip 'Click': expected an object"}},
        AssetErrorCase{"UnknownEntryKey",
                       R"({"textures": {"Asphalt": {"tiles": 2}}})",
                       {"assets.json: texture 'Asphalt': unknown key 'tiles'"}},
        AssetErrorCase{"ClipWithoutFile",
                       R"({"clips": {"Click": {}}})",
                       {"assets.json: clip 'Click': needs a 'file'"}},
        AssetErrorCase{"ClipFileNotAString",
                       R"({"clips": {"Click": {"file": 3}}})",
                       {"assets.json: clip 'Click': file: expected a string"}},
        AssetErrorCase{"BadColour",
                       R"({"sprites": {"Lock": {"color": [1, 0]}}})",
                       {"assets.json: sprite 'Lock': color: expected a colour"}},
        AssetErrorCase{"TileNotAboveZero",
                       R"({"textures": {"Asphalt": {"tile": 0}}})",
                       {"assets.json: texture 'Asphalt': tile: must be above 0"}},
        AssetErrorCase{"UnknownTexture",
                       R"({"materials": {"Road": {"mainTexture": "Gravel"}}})",
                       {"assets.json: material 'Road': mainTexture: unknown texture 'Gravel'"}}),
    [](const ::testing::TestParamInfo<AssetErrorCase>& test) {
        return std::string(test.param.name);
    });

}  // namespace
