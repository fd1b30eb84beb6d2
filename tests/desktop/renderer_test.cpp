// The desktop renderer: the showcase against its golden images, and the behaviours a
// picture shows (layers, activity, materials, fills), drawn off-screen with the software
// renderer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DesktopTestEngine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Screenshot.h"
#include "platform/Ui.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::Picture;
using desktop_test::readPicture;
using desktop_test::TestEngine;

const fs::path kGoldenDir = KERBSIDE_GOLDEN_DIR;
const fs::path kOutputDir = KERBSIDE_TEST_OUTPUT_DIR;

// --- The showcase against its golden images ---------------------------------------------

struct GoldenCase {
    const char* golden;
    int width;
    int height;
};

class ShowcaseGolden : public ::testing::TestWithParam<GoldenCase> {};

// Regenerate with KERBSIDE_UPDATE_GOLDEN=1 after a deliberate change of the look, and
// look at the new pictures before committing them.
TEST_P(ShowcaseGolden, MatchesGoldenImage) {
    const GoldenCase& c = GetParam();
    TestEngine t;
    ASSERT_TRUE(t.loadScene("Showcase"));
    platform::ScreenshotLooks looks;
    looks.hovered = "/Ui/Controls/Garage";
    looks.pressed = "/Ui/Controls/Retry";

    const fs::path actual = kOutputDir / (std::string("actual-") + c.golden);
    std::string error;
    ASSERT_TRUE(platform::renderScreenshot(t.engine(), actual, c.width, c.height, looks, &error))
        << error;

    const fs::path golden = kGoldenDir / c.golden;
    const char* update = std::getenv("KERBSIDE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden image written: " << golden.filename();
    }
    const Picture expected = readPicture(golden);
    ASSERT_FALSE(expected.pixels.empty()) << "no golden image " << golden.filename()
                                          << "; make one with KERBSIDE_UPDATE_GOLDEN=1";
    const double difference = desktop_test::meanDifference(readPicture(actual), expected);
    EXPECT_GE(difference, 0.0) << "the picture has another size than the golden image";
    EXPECT_LT(difference, 1.0) << "mean difference " << difference << " per channel; see "
                               << actual;
    if (difference >= 0.0 && difference < 1.0) {
        fs::remove(actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowcaseGolden,
                         ::testing::Values(GoldenCase{"showcase.png", 1280, 720},
                                           GoldenCase{"showcase-800x600.png", 800, 600}),
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

}  // namespace
