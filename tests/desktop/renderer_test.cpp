// The desktop renderer: the showcase against its golden images, and the behaviours a
// picture shows (layers, activity, materials, fills), drawn off-screen with the software
// renderer.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Clip.h"
#include "DesktopTestEngine.h"
#include "EngineFixture.h"
#include "Icons.h"
#include "MessageRenderer.h"
#include "Painter.h"
#include "Patterns.h"
#include "PoseInterpolator.h"
#include "TextRenderer.h"
#include "WorldView.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/Rendering.h"
#include "platform/core/Ui.h"
#include "platform/desktop/Screenshot.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::readPicture;
using desktop_test::TestEngine;
using platform::GameObject;
using platform::UiRect;

// The build passes both folders in as macros. renderScreenshot reports an error when its target
// folder is missing, a case the ScreenshotErrors tests check, so kOutputDir must exist before
// pictures are written straight into it.
const fs::path kGoldenDir = KERBSIDE_GOLDEN_DIR;
const fs::path kOutputDir = KERBSIDE_TEST_OUTPUT_DIR;

// --- The showcase against its golden images ---------------------------------------------

struct GoldenCase {
    // Names the file in the golden folder and, behind "actual-", the rendered file in the output
    // folder. Two cases sharing a name would overwrite each other's pictures.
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
    // The looks put one control in its hovered state and one in its pressed state by object path,
    // so a still picture covers both. Renaming either object in the scene means changing its path
    // here.
    platform::ScreenshotLooks looks;
    looks.hovered = "/Ui/Controls/Garage";
    looks.pressed = "/Ui/Controls/Retry";
    looks.adOverlays = &t.ads();

    const fs::path actual = kOutputDir / (std::string("actual-") + c.golden);
    std::string error;
    ASSERT_TRUE(platform::renderScreenshot(t.engine(), actual, c.width, c.height, looks, &error))
        << error;

    const fs::path golden = kGoldenDir / c.golden;
    const char* update = std::getenv("KERBSIDE_UPDATE_GOLDEN");
    // Only the exact value "1" updates the picture. The branch comes before the golden image is
    // read, so it can also create one that does not exist yet, and it ends in a skip so that an
    // updating run does not count as a passed comparison.
    if (update != nullptr && std::string(update) == "1") {
        fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden image written: " << golden.filename();
    }
    const desktop_test::Picture expected = readPicture(golden);
    ASSERT_FALSE(expected.pixels.empty())
        << "no golden image " << golden.filename() << "; make one with KERBSIDE_UPDATE_GOLDEN=1";
    const double difference = desktop_test::meanDifference(readPicture(actual), expected);
    // A negative difference stands for pictures of different sizes. It would slip through the
    // upper bound below, so it needs a check of its own.
    EXPECT_GE(difference, 0.0) << "the picture has another size than the golden image";
    EXPECT_LT(difference, 1.0) << "mean difference " << difference << " per channel; see "
                               << actual;
    // The rendered picture is kept only when the comparison failed, for looking at beside the
    // golden image. The condition repeats both bounds because the EXPECT checks above do not end
    // the test.
    if (difference >= 0.0 && difference < 1.0) {
        fs::remove(actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowcaseGolden,
                         ::testing::Values(GoldenCase{"showcase.png", 1280, 720},
                                           GoldenCase{"showcase-800x600.png", 800, 600}),
                         [](const auto& param) {
                             // Gives each case a readable test name, such as 1280x720. GoogleTest
                             // needs these suffixes to be unique and made of letters, digits and
                             // underscores, so two cases of the same size would clash.
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

// --- Behaviours a picture shows -----------------------------------------------------------

// A code-built scene with a camera 20 units high over the origin, rendered at 320 x 180.
class Picture : public ::testing::Test {
  protected:
    static constexpr int kW = 320;
    static constexpr int kH = 180;

    // With 20 units over 180 pixels, one world unit is 9 pixels and the view is about 35.6 units
    // wide. The black, opaque clear colour lets the tests read any bright channel as something
    // drawn.
    Picture() {
        GameObject& camera = engine().createObject("Camera");
        camera.addComponent<platform::Camera>([](platform::Camera& c) {
            c.viewHeight = 20.0f;
            c.clearColor = {0, 0, 0, 1};
        });
    }
    platform::Engine& engine() { return t.engine(); }

    // The engine's assets own the material and the caller gets a reference to it. A test can
    // therefore change the material between two shots, as the pattern test does with mainTexture.
    platform::Material& material(const std::string& name, platform::Color colour,
                                 const platform::Texture* texture = nullptr) {
        auto& m = engine().assets().add<platform::Material>(name);
        m.color = colour;
        m.mainTexture = texture;
        return m;
    }
    platform::Texture& texture(const std::string& name, const std::string& pattern) {
        auto& tex = engine().assets().add<platform::Texture>(name);
        tex.pattern = pattern;
        tex.primary = {1, 1, 1, 1};
        tex.secondary = {0, 0, 1, 1};
        tex.tile = 2.0f;
        return tex;
    }
    // Stands at the default position, where the layer test samples it at the window's centre. The
    // default size of 8 units is 72 pixels a side. The renderer keeps only a pointer to the
    // material, which must outlive it.
    GameObject& box(const std::string& name, const platform::Material& m, int layer,
                    float size = 8.0f) {
        GameObject& o = engine().createObject(name);
        o.addComponent<platform::Renderer>([&](platform::Renderer& r) {
            r.size = {size, 0, size};
            r.layer = layer;
            r.material = &m;
        });
        return o;
    }
    // Renders the scene as it stands now and reads the file back, so the checks see what was
    // really written. The name becomes part of the file name, so shots that should both remain on
    // disk need different names. EXPECT is used because GoogleTest's ASSERT macros cannot return
    // from a function with a result.
    desktop_test::Picture shoot(const std::string& name) {
        const fs::path file = kOutputDir / ("picture-" + name + ".png");
        std::string error;
        EXPECT_TRUE(platform::renderScreenshot(engine(), file, kW, kH, &error)) << error;
        return readPicture(file);
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own engine and
    // only the camera in it.
    TestEngine t;
};

TEST_F(Picture, HigherLayerDrawsOnTopAndOnlyActiveObjectsDraw) {
    // Red is created first but gets the higher layer. Drawing in order of creation would leave
    // blue on top, so the first shot tells the two rules apart.
    GameObject& red = box("Red", material("Red", {1, 0, 0, 1}), 2);
    GameObject& blue = box("Blue", material("Blue", {0, 0, 1, 1}), 1);

    auto p = shoot("layers");
    EXPECT_GT(p.red(kW / 2, kH / 2), 200) << "the later-created lower layer drew on top";
    EXPECT_LT(p.blue(kW / 2, kH / 2), 50);

    red.setActive(false);
    p = shoot("layers-inactive");
    EXPECT_GT(p.blue(kW / 2, kH / 2), 200);

    // Here only the component is switched off while its object stays active; for red the whole
    // object was switched off. Both ways must keep a box out of the picture.
    blue.getComponent<platform::Renderer>()->setEnabled(false);
    p = shoot("layers-none");
    EXPECT_LT(p.red(kW / 2, kH / 2) + p.blue(kW / 2, kH / 2), 10) << "only the clear colour";
}

// Each kind of world shape, and a sprite, drawn off the centre: it lands where its object
// stands (not at the window's origin or mirrored), and with its own outline: the corners of
// a circle's or a rounded square's box stay clear, a dart keeps its notch, a bay is open in
// its middle.
TEST_F(Picture, EveryShapeDrawsItsOutlineWhereItsObjectStands) {
    using Shape = platform::Renderer::Shape;
    // One pure green material serves all the shapes, so the green channel alone tells drawn from
    // clear.
    const platform::Material& green = material("Green", {0, 1, 0, 1});
    constexpr float kScale = kH / 20.0f;  // pixels a world unit
    // The pixel over a point of the object's frame, the object standing at x = 6.
    auto pixel = [&](float x, float z) {
        // For the frame's origin this gives x = 160 + 6 * 9 = 214 and y = 90. The shapes are
        // symmetric in z, so the checks hold whichever way z runs on the screen.
        return std::pair<int, int>{static_cast<int>(kW / 2 + (6.0f + x) * kScale),
                                   static_cast<int>(kH / 2 + z * kScale)};
    };
    struct Case {
        const char* name;
        Shape shape;
        std::vector<platform::Vec3> points;
        std::vector<std::pair<float, float>> lit;    // points of the frame drawn
        std::vector<std::pair<float, float>> clear;  // and left clear (both sides of z)
        bool sprite = false;
    };
    // All boxes are 4 units wide, so their edges lie 2 from the middle. The circle's clear point
    // (1.8, 1.8) is about 2.55 away from it. The rounded corner's arc is centred on (0.5, 0.5),
    // and (1.9, 1.9) is about 1.98 from there, beyond the radius of 1.5. The sprite's point at
    // 1.95 falls on pixel 231, just inside the box edge at 232, so only a cut corner leaves it
    // clear.
    const std::vector<Case> cases = {
        {"rectangle", Shape::Rectangle, {}, {{0, 0}, {1.8f, 1.8f}, {-1.8f, -1.8f}}, {}},
        {"rounded", Shape::RoundedRectangle, {}, {{0, 0}, {1.8f, 0}}, {{1.9f, 1.9f}}},
        {"circle", Shape::Circle, {}, {{0, 0}, {0, 1.8f}}, {{1.8f, 1.8f}}},
        // A dart pointing along +x, its notch (left clear) on the -x side.
        {"polygon",
         Shape::Polygon,
         {{-2, 0, -2}, {2, 0, 0}, {-2, 0, 2}, {0, 0, 0}},
         {{1, 0}},
         {{-1, 0}, {1.8f, 1.8f}}},
        {"line", Shape::Line, {{-2, 0, 0}, {2, 0, 0}}, {{0, 0}, {-1.9f, 0}}, {{0, 1.5f}}},
        {"marking", Shape::Marking, {{-2, 0, 0}, {2, 0, 0}}, {{0, 0}}, {{0, 1.5f}}},
        {"bay", Shape::Marking, {}, {{-1.8f, 0}, {1.8f, 0}}, {{0, 0}}},
        {"sprite", Shape::Rectangle, {}, {{0, 0}, {1.8f, 0}}, {{1.95f, 1.95f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = engine().createObject(c.name);
        o.setPosition({6, 0, 0});
        if (c.sprite) {
            o.addComponent<platform::SpriteRenderer>([](platform::SpriteRenderer& s) {
                s.color = {0, 1, 0, 1};
                s.size = {4, 0, 4};
            });
        } else {
            o.addComponent<platform::Renderer>([&](platform::Renderer& r) {
                r.shape = c.shape;
                r.size = {4, 0, 4};
                r.cornerRadius = 1.5f;
                r.points = c.points;
                // The bay is the marking without points, and it gets a thinner stroke. Its lit
                // points at 1.8 lie on that stroke near the edge, while the middle stays open.
                r.lineWidth = c.shape == Shape::Marking && c.points.empty() ? 0.5f : 1.0f;
                r.material = &green;
            });
        }
        const auto p = shoot(std::string("shape-") + c.name);
        for (auto [x, z] : c.lit) {
            const auto [px, py] = pixel(x, z);
            EXPECT_GT(p.green(px, py), 200) << "at " << x << ", " << z;
            // Nothing at the mirror image across the window's centre or the window's origin.
            const auto [mx, my] = pixel(-12.0f - x, z);
            // The frame point -12 - x is world x = -(6 + x). For x = 0 the shape is lit at pixel
            // 214 and its mirror image would be at pixel 106.
            EXPECT_LT(p.green(mx, my), 20) << "mirrored " << x << ", " << z;
        }
        for (auto [x, z] : c.clear) {
            // Clear points are tested at z and at -z, so a case lists a corner once and both the
            // upper and the lower one are covered.
            for (float side : {1.0f, -1.0f}) {
                const auto [px, py] = pixel(x, z * side);
                EXPECT_LT(p.green(px, py), 20) << "at " << x << ", " << z * side;
            }
        }
        EXPECT_LT(p.green(1, 1), 20);
        // The object stays in the scene but no longer draws, so the next shape is alone in its
        // picture.
        o.setActive(false);
    }
}

TEST_F(Picture, EveryPatternLooksDifferentAndASwappedTextureShowsAtOnce) {
    platform::Material& m = material("Ground", {1, 1, 1, 1});
    // At 40 units the box covers the whole view of about 35.6 by 20, so the comparison of means is
    // not diluted by clear colour.
    box("Ground", m, 0, 40.0f);
    std::vector<desktop_test::Picture> pictures;
    for (const char* pattern : {"solid", "stripes", "checks", "dots", "asphalt"}) {
        // Only the material's texture pointer changes; the box and its renderer stay the same. A
        // renderer that held on to the first texture would produce equal pictures and fail the
        // pairwise check below.
        m.mainTexture = &texture(std::string("T-") + pattern, pattern);
        pictures.push_back(shoot(pattern));
    }
    // Compares each pair once, ten pairs for the five patterns. A size mismatch gives a negative
    // difference and fails the check too.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_GT(desktop_test::meanDifference(pictures[i], pictures[j]), 2.0)
                << "patterns " << i << " and " << j << " look the same";
        }
    }
}

TEST_F(Picture, ImageFillsCutHorizontallyAndAsAPie) {
    auto& sprite = engine().assets().add<platform::Sprite>("White");
    struct Case {
        platform::Image::FillMethod method;
        float fill;
        int x, y;    // a pixel that is drawn
        int gx, gy;  // a pixel the fill leaves out
    };
    // The pie starts at 12 o'clock and runs clockwise. A quarter fills the top right, so (240, 45)
    // is lit and (80, 45) is not. Three quarters also reach the bottom left at (80, 135) and still
    // leave out the top left. The horizontal half keeps the left side.
    const Case cases[] = {
        {platform::Image::FillMethod::Horizontal, 0.5f, kW / 4, kH / 2, kW * 3 / 4, kH / 2},
        {platform::Image::FillMethod::Radial, 0.25f, kW * 3 / 4, kH / 4, kW / 4, kH / 4},
        {platform::Image::FillMethod::Radial, 0.75f, kW / 4, kH * 3 / 4, kW / 4, kH / 4},
    };
    GameObject& o = engine().createObject("Fill");
    // Anchors from 0 to 1 with no extra size stretch the rect over the whole window, which is why
    // the sample pixels can be given as fractions of kW and kH.
    o.addComponent<UiRect>([](UiRect& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {0, 0};
    });
    // The same component is used for all the cases, so each shot also shows that a changed method
    // and fill take effect on an image already drawn.
    auto& image = o.addComponent<platform::Image>([&](platform::Image& i) { i.sprite = &sprite; });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        image.fillMethod = c.method;
        image.setFill(c.fill);
        const auto p = shoot("fill-" + std::to_string(n++));
        EXPECT_GT(p.green(c.x, c.y), 200);
        EXPECT_LT(p.green(c.gx, c.gy), 20);
    }
}

TEST_F(Picture, TextIsDrawnInItsRect) {
    GameObject& o = engine().createObject("Label");
    o.addComponent<UiRect>([](UiRect& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {0, 0};
    });
    auto& text = o.addComponent<platform::Text>([](platform::Text& label) {
        label.text = "KERBSIDE";
        label.fontSize = 260.0f;  // wider than the window: shrunk to fit, never cut
        label.bold = true;
    });
    auto p = shoot("text");
    // Counts bright pixels along the middle row, which crosses the letters. More than 32 of the
    // 320 must be lit, while the pixels next to the left and right edges stay dark.
    int lit = 0;
    for (int x = 0; x < kW; ++x) {
        lit += p.green(x, kH / 2) > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, kW / 10) << "no text was drawn";
    EXPECT_LT(p.green(1, kH / 2) + p.green(kW - 2, kH / 2), 40) << "the text reached the edges";

    text.setEnabled(false);
    p = shoot("text-off");
    lit = 0;
    for (int x = 0; x < kW; ++x) {
        lit += p.green(x, kH / 2) > 128 ? 1 : 0;
    }
    EXPECT_EQ(lit, 0);
}

TEST_F(Picture, TheMessageToThePlayerIsDrawnAcrossTheTopAboveEveryScreen) {
    GameObject& screen = engine().createObject("Screen");
    screen.addComponent<UiRect>([](UiRect& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.size = {0, 0};
        // An opaque green screen on a high layer is the background here. Green showing at a point
        // means that the message does not cover it.
        r.layer = 1000;
        r.background = {0, 1, 0, 1};
    });
    // The card's place is asked for at the same size as the shots, so the sample points follow it
    // if its layout changes.
    const auto card = platform::desktop::messageRect(kW, kH);
    const int x = static_cast<int>(card.x + card.width) - 4;  // right of the short text
    const int y = static_cast<int>(card.centerY());
    const int below = static_cast<int>(card.y + card.height) + 4;

    engine().showMessage("Oops", 1.0f);
    auto p = shoot("message");
    EXPECT_LT(p.green(x, y), 120) << "the screen shows through the card";
    EXPECT_GT(p.blue(x, y), p.red(x, y)) << "the card is the raised surface's blue";
    EXPECT_GT(p.red(static_cast<int>(card.x) + 1, y), 150) << "the red edge marks a problem";
    EXPECT_GT(p.green(x, below), 200) << "the card covers the top only";

    // Runs 1.5 seconds, longer than the 1 second the message was given, so the next shot must show
    // the screen where the card was.
    engine().runFrame(1.5f);
    p = shoot("message-gone");
    EXPECT_GT(p.green(x, y), 200) << "the message went with its time";
}

// --- Geometry -----------------------------------------------------------------------------

namespace desk = platform::desktop;

// Adds up the absolute area of each triangle, so winding does not matter, but overlapping
// triangles count twice. Callers turn the feather off where they need an exact area. An empty mesh
// gives 0.
double area(const desk::Mesh& mesh) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto& a = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
        const auto& b = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])];
        const auto& c = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])];
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
    }
    return sum;
}

desk::Mesh square(float side) {
    desk::Mesh mesh;
    desk::Painter painter(mesh);
    // Without this the soft edge would add triangles of its own, and the area would no longer be
    // side times side.
    painter.setFeather(0.0f);
    painter.fillConvex(desk::roundedRectOutline(0, 0, side, side, 0, 1), {1, 1, 1, 1});
    return mesh;
}

TEST(Geometry, PieFillCoversItsShareOfASquare) {
    // By the square's symmetry each eighth of a turn from 12 o'clock covers an eighth of it.
    const desk::Mesh full = square(100);
    // Only multiples of an eighth have a share of the square equal to their share of the turn:
    // 0.125 gives 1250 and 0.625 gives 6250. The ends 0 and 1 check that nothing and the whole
    // square remain.
    for (float fraction : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
        SCOPED_TRACE(fraction);
        EXPECT_NEAR(area(desk::clipPie(full, {50, 50}, fraction)), 10000.0 * fraction, 1.0);
    }
    // The first eighth lies right of 12 o'clock and above the centre, on screen.
    for (const auto& v : desk::clipPie(full, {50, 50}, 0.125f).vertices) {
        EXPECT_GE(v.x, 50.0f - 1e-3f);
        // Screen y grows downwards, so above the centre means a y of at most 50.
        EXPECT_LE(v.y, 50.0f + 1e-3f);
    }
}

TEST(Geometry, HorizontalFillKeepsTheLeftPart) {
    // Cutting at x = 30 leaves a strip of 30 by 100. A cut at -5 lies left of the whole square and
    // must leave nothing, not a negative or mirrored piece.
    EXPECT_NEAR(area(desk::clipRight(square(100), 30)), 3000.0, 0.5);
    EXPECT_NEAR(area(desk::clipRight(square(100), -5)), 0.0, 1e-6);
}

TEST(Geometry, ConcavePolygonsFillExactlyTheirOutline) {
    desk::Mesh mesh;
    desk::Painter painter(mesh);
    painter.setFeather(0.0f);
    // An L: a 100 x 100 square without its 50 x 50 top-right quarter, either winding.
    std::vector<platform::Vec2> l = {{0, 0}, {50, 0}, {50, 50}, {100, 50}, {100, 100}, {0, 100}};
    // Both windings go into the same mesh, so the total is twice 7500. Filling the convex hull
    // instead would give 8750 for each, and dropping one winding would halve the sum.
    painter.fillPolygon(l, {1, 1, 1, 1});
    std::reverse(l.begin(), l.end());
    painter.fillPolygon(l, {1, 1, 1, 1});
    EXPECT_NEAR(area(mesh), 2 * 7500.0, 0.5);
}

TEST(Geometry, WrappedTextureCoordinatesStayInRangeAndKeepTheArea) {
    desk::Mesh mesh = square(90);
    for (auto& v : mesh.vertices) {
        // Across the 90 wide square u runs from -1.3 to 3.2 and v from 0 to 4.5, so the cuts have
        // to handle negative coordinates and triangles spanning several periods.
        v.u = v.x / 20.0f - 1.3f;  // 4.5 periods across, starting off the grid
        v.v = v.y / 20.0f;
    }
    const desk::Mesh wrapped = desk::wrapTextureCoordinates(mesh);
    EXPECT_NEAR(area(wrapped), 8100.0, 0.5);
    for (const auto& v : wrapped.vertices) {
        ASSERT_GE(v.u, 0.0f);
        ASSERT_LE(v.u, 1.0f);
        ASSERT_GE(v.v, 0.0f);
        ASSERT_LE(v.v, 1.0f);
        // Each piece keeps the texture where it was: u is the original mapping less whole
        // periods (at a cut, 0 and 1 are the same place).
        const float original = v.x / 20.0f - 1.3f;
        const float d = std::fabs(original - std::floor(original) - v.u);
        // Measures the distance around the period: a piece ending at u = 1 where the fraction is 0
        // gives d = 1, which counts as 0 apart.
        EXPECT_LT(std::min(d, 1.0f - d), 2e-3f);
    }
}

TEST(Geometry, EveryIconDrawsAndUnknownOnesDoNot) {
    // Scales by 64, turns y over and moves the origin to (32, 32), so a frame from -0.5 to 0.5
    // lands on pixels 0 to 64.
    const desk::Affine2 box{64, 0, 0, -64, 32, 32};
    for (std::string_view name : desk::iconNames()) {
        SCOPED_TRACE(std::string(name));
        desk::Mesh mesh;
        desk::Painter painter(mesh);
        ASSERT_TRUE(desk::drawIcon(painter, name, box, {1, 1, 1, 1}));
        // Five percent of the 64 by 64 box is about 205 square pixels. The feather is left on
        // here, so the soft edge counts towards the area and may reach slightly outside the box.
        EXPECT_GT(area(mesh), 64.0 * 64.0 * 0.05) << "the icon is nearly empty";
        for (const auto& v : mesh.vertices) {
            EXPECT_GE(v.x, -2.0f);  // inside its box, give or take the soft edge
            EXPECT_LE(v.x, 66.0f);
        }
    }
    desk::Mesh mesh;
    desk::Painter painter(mesh);
    EXPECT_FALSE(desk::drawIcon(painter, "no-such-icon", box, {1, 1, 1, 1}));
    // An unknown name must leave the mesh untouched as well as return false, so a caller can draw
    // something else into it.
    EXPECT_TRUE(mesh.empty());
}

TEST(Patterns, ChannelsRoundToTheNearestByteWithHalvesUp) {
    // 0.5 * 255 is 127.5 exactly: rounded, not truncated. Out of range channels are clamped.
    const auto px = desk::patternPixels("solid", {0.5f, 1.0f, 1.5f, -0.25f}, {0, 0, 0, 1});
    ASSERT_EQ(px.size(), static_cast<std::size_t>(desk::kPatternSize * desk::kPatternSize * 4));
    // Red is 127.5 rounded up to 128, green is exactly 255, blue 1.5 is held at 255 and alpha
    // -0.25 at 0. A solid pattern uses the primary colour alone, so each pixel must match.
    const std::uint8_t expected[4] = {128, 255, 255, 0};
    for (std::size_t i = 0; i < px.size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            ASSERT_EQ(px[i + c], expected[c]) << "pixel " << i / 4 << ", channel " << c;
        }
    }
}

TEST(Patterns, RepeatSeamlesslyAndUseBothColours) {
    const platform::Color a{1, 0, 0, 1};
    const platform::Color b{0, 0, 1, 1};
    for (const char* pattern : {"stripes", "checks", "dots", "asphalt"}) {
        SCOPED_TRACE(pattern);
        const auto px = desk::patternPixels(pattern, a, b);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(desk::kPatternSize * desk::kPatternSize * 4));
        // Reads one channel of a pixel from rows of four bytes a pixel, wrapping x and y as a
        // repeated tile would.
        auto at = [&](int x, int y, int c) {
            const int s = desk::kPatternSize;
            return static_cast<int>(
                px[static_cast<std::size_t>((((y % s) * s) + (x % s)) * 4 + c)]);
        };
        // The last column runs on into the first: neighbours across the seam are as alike
        // as neighbours anywhere else.
        double seam = 0.0;
        double inside = 0.0;
        for (int y = 0; y < desk::kPatternSize; ++y) {
            // Red is enough for this comparison, because the primary colour has full red and the
            // secondary has none.
            seam += std::abs(at(desk::kPatternSize - 1, y, 0) - at(0, y, 0));
            inside +=
                std::abs(at(desk::kPatternSize / 2 - 1, y, 0) - at(desk::kPatternSize / 2, y, 0));
        }
        // The second term comes to kPatternSize, one level of red for each row. It leaves some
        // room when the two middle columns happen to be equal and inside is 0.
        EXPECT_LE(seam, inside * 1.5 + 64.0 * desk::kPatternSize / 64.0);
        int blueish = 0;
        for (int y = 0; y < desk::kPatternSize; ++y) {
            for (int x = 0; x < desk::kPatternSize; ++x) {
                // The primary colour has no blue, so any clear amount of it comes from the
                // secondary.
                blueish += at(x, y, 2) > 40 ? 1 : 0;
            }
        }
        EXPECT_GT(blueish, 0) << "the secondary colour never shows";
    }
}

// --- Bodies between physics steps -----------------------------------------------------------

using Interpolation = testing_support::EngineFixture;

TEST_F(Interpolation, BodiesAreDrawnBetweenTheirLastTwoSteps) {
    GameObject& car = engine().createObject("Car");
    auto& body = car.addComponent<platform::RigidBody>(
        [](platform::RigidBody& b) { b.bodyType = platform::BodyType::Kinematic; });
    car.addComponent<platform::BoxCollider>();
    GameObject& sign = engine().createObject("Sign", &car);
    sign.setLocalPosition({0, 0, 2});
    frames(1);
    body.setVelocity({10, 0, 0});

    desk::PoseInterpolator poses;
    // Half a second at 10 units a second carries the car about 5 units. The interpolator learns
    // the poses from afterFrame, so it is called after each engine frame.
    for (int i = 0; i < 30; ++i) {
        engine().runFrame(1.0f / 60.0f);
        poses.afterFrame(engine());
    }
    const float alpha = engine().physicsInterpolation();
    const float step = 10.0f * platform::Engine::kFixedStep;
    const platform::Vec2 drawn =
        (poses.correction(car, alpha) * desk::groundTransform(car)).apply({0, 0});
    // Alpha is how far the drawing has come from the previous step to the latest. At 1 the car is
    // drawn at its physics position, at 0 a whole step behind, and at 0.25 three quarters of a
    // step behind.
    EXPECT_NEAR(drawn.x, car.position().x - step * (1.0f - alpha), 1e-3f);
    // The sign has no body of its own, so its correction has to come from the car above it. Its 2
    // units along z show up as the y of the ground plane.
    const platform::Vec2 drawnSign =
        (poses.correction(sign, alpha) * desk::groundTransform(sign)).apply({0, 0});
    EXPECT_NEAR(drawnSign.x, drawn.x, 1e-3f) << "children move with their body";
    EXPECT_NEAR(drawnSign.y, 2.0f, 1e-3f);

    car.setPosition({-50, 0, 0});  // moved by code: drawn there at once, not slid to
    engine().runFrame(1.0f / 60.0f);
    poses.afterFrame(engine());
    const platform::Vec2 teleported =
        (poses.correction(car, engine().physicsInterpolation()) * desk::groundTransform(car))
            .apply({0, 0});
    // The car still has its velocity, so a physics step may have carried it past -50 already. The
    // drawn place must lie between the two. Sliding over from the old place near 5 would put it
    // far to the right of that range.
    EXPECT_GE(teleported.x, -50.0f - 1e-3f);
    EXPECT_LE(teleported.x, car.position().x + 1e-3f);
}

TEST(Fonts, AMissingFontIsNamedOnceAndItsTextsAreLeftOut) {
    std::vector<std::string> errors;
    // Collects error messages only, so other levels cannot disturb the counts below.
    platform::log::ScopedSink sink([&](platform::log::Level level, std::string_view m) {
        if (level == platform::log::Level::Error) {
            errors.emplace_back(m);
        }
    });
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block destroys the text renderer and the batch before the SDL renderer they
        // use is destroyed below.
        desk::TextRenderer text(renderer, "Kerbside Missing Sans");
        // The regular and the bold face are each reported once, in that order. ASSERT protects the
        // indexing of the two entries that follows.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("'Kerbside Missing Sans'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("'Kerbside Missing Sans Bold'"), std::string::npos) << errors[1];
        EXPECT_FALSE(text.available(false));
        desk::GpuBatch batch(renderer);
        text.draw(batch, "Hello", {0, 0, 64, 32}, desk::TextStyle{});
        batch.flush();
        // SDL may queue drawing commands. Without this flush the surface could still be blank, and
        // the check for no lit pixels would prove nothing.
        SDL_RenderFlush(renderer);
        int lit = 0;
        for (int i = 0; i < 64 * 32; ++i) {
            // Masks out the alpha byte, so only visible colour counts as lit.
            lit += (static_cast<const Uint32*>(surface->pixels)[i] & 0xffffffu) != 0 ? 1 : 0;
        }
        EXPECT_EQ(lit, 0);
        EXPECT_EQ(errors.size(), 2u) << "drawing without the font logs nothing more";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(ScreenshotErrors, UnusableSizeOrPathIsReported) {
    TestEngine t;
    std::string error;
    EXPECT_FALSE(platform::renderScreenshot(t.engine(), kOutputDir / "x.png", 0, 100, &error));
    EXPECT_NE(error.find("not usable"), std::string::npos) << error;
    // Emptied so that the second check cannot pass on text left over from the first.
    error.clear();
    EXPECT_FALSE(platform::renderScreenshot(t.engine(), kOutputDir / "no-such-dir" / "x.png", 64,
                                            64, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// Files up to `bytes` long for as long as it lives, as a nearly full disk allows; the signal
// that a longer write raises is ignored, so the write fails as it would on a full disk.
class FileSizeLimit {
  public:
    // Lowers only the soft limit and keeps the hard one, so the destructor may raise it again
    // without special rights. The limit holds for the whole process and each regular file it
    // writes, so the object should live only around the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        // By default SIGXFSZ ends the process. When it is ignored, the write returns an error
        // instead, which the code under test can report.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        // The limit goes back first. With the old handler restored before it, a long write in
        // between could still end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler when it was destroyed, while the original
    // still relied on them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The order of a directory iterator is unspecified, so the names are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ScreenshotErrors, AFailedWriteIsReportedAndLeavesWhatWasThere) {
    TestEngine t;
    std::string error;
    // On Linux each write to /dev/full fails for lack of space, which exercises the error path
    // without filling a real disk.
    EXPECT_FALSE(platform::renderScreenshot(t.engine(), "/dev/full", 64, 64, &error))
        << "a device that takes no byte";
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;

    const fs::path folder = kOutputDir / "screenshot-full-disk";
    // Clears what an earlier run left, since the test later compares the complete list of files in
    // the folder.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "shot.png";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the limited write begins.
    std::ofstream(file, std::ios::binary) << "the picture from before";
    error.clear();
    bool written = true;
    {
        // A PNG's signature, header, data chunk framing and end chunk already take 57 bytes, so a
        // picture cannot fit in 64. The block lifts the limit before the checks run, leaving
        // GoogleTest free to write its own output.
        FileSizeLimit nearlyFull(64);
        written = platform::renderScreenshot(t.engine(), file, 64, 64, &error);
    }
    EXPECT_FALSE(written) << "a disk with room for 64 bytes only";
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_EQ(fileText(file), "the picture from before");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"shot.png"}) << "nothing is left beside it";
}

TEST(ScreenshotFile, ANewOrOlderFileBecomesTheWholePictureAndNothingIsLeftBeside) {
    TestEngine t;
    const fs::path folder = kOutputDir / "screenshot-replace";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "shot.png";
    // The first round starts in an empty folder. The second replaces the picture with short text
    // first, so both creating and overwriting are covered.
    for (const bool existed : {false, true}) {
        if (existed) {
            std::ofstream(file, std::ios::binary) << "the picture from before";
        }
        std::string error;
        ASSERT_TRUE(platform::renderScreenshot(t.engine(), file, 64, 64, &error)) << error;
        // The first eight bytes are the PNG signature, which shows that the old text is gone from
        // the start of the file. Reading the width back then shows that the file decodes as a
        // picture.
        EXPECT_EQ(fileText(file).substr(0, 8), "\x89PNG\r\n\x1a\n") << "existed: " << existed;
        EXPECT_EQ(readPicture(file).width, 64);
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"shot.png"});
    }
}

}  // namespace
