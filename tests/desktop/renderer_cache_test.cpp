// The software frame (SoftFrame.h): on SDL's software renderer the frame is drawn on the
// CPU, redrawing only what changed and replaying the meshes of what did not. Its pictures
// must be SDL's own, pixel for pixel, and every change must show at once: each case
// renders with one long-lived renderer before and after a change and compares the result
// with a renderer that starts from nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AdOverlayRenderer.h"
#include "DesktopTestEngine.h"
#include "FrameRenderer.h"
#include "GpuBatch.h"
#include "PatternCache.h"
#include "TextRenderer.h"
#include "UiRenderer.h"
#include "WorldRenderer.h"
#include "WorldView.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"
#include "platform/desktop/SimulatedAdService.h"
#include "platform/software/SoftFrame.h"
#include "platform/software/SoftwareWindow.h"

namespace {

namespace desk = platform::desktop;
using desktop_test::TestEngine;
using platform::GameObject;

// A software renderer drawing into memory, as screenshots and the window's fallback use.
class Canvas {
  public:
    Canvas(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {}
    ~Canvas() {
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (surface_ != nullptr) {
            SDL_FreeSurface(surface_);
        }
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    /// The colour of every pixel (alpha left out: the window ignores it).
    std::vector<Uint32> pixels() const {
        SDL_RenderFlush(renderer_);
        std::vector<Uint32> out(static_cast<std::size_t>(surface_->w * surface_->h));
        for (int y = 0; y < surface_->h; ++y) {
            std::memcpy(&out[static_cast<std::size_t>(y * surface_->w)],
                        static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch,
                        static_cast<std::size_t>(surface_->w) * sizeof(Uint32));
        }
        for (Uint32& p : out) {
            p &= 0xffffffu;
        }
        return out;
    }

  private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

// Pixels whose colour differs between two pictures of one size.
int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    EXPECT_EQ(a.size(), b.size());
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        n += a[i] != b[i] ? 1 : 0;
    }
    return n;
}

// The frame as SDL's renderer draws it: every mesh through SDL_RenderGeometry (a batch
// used without a software frame), as the renderer drew before the software frame.
std::vector<Uint32> drawnBySdl(const platform::Engine& engine, int width, int height) {
    Canvas canvas(width, height);
    {
        desk::GpuBatch batch(canvas.renderer());
        desk::PatternCache patterns(canvas.renderer());
        desk::TextRenderer text(canvas.renderer());
        desk::WorldRenderer world(patterns);
        desk::UiRenderer ui(text);
        SDL_SetRenderDrawBlendMode(canvas.renderer(), SDL_BLENDMODE_BLEND);
        const desk::CameraView view = desk::cameraView(engine, width, height);
        auto channel = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
        SDL_SetRenderDrawColor(canvas.renderer(), channel(view.clearColor.r),
                               channel(view.clearColor.g), channel(view.clearColor.b), 255);
        SDL_RenderClear(canvas.renderer());
        world.draw(batch, engine, view, nullptr);
        ui.draw(batch, platform::ui::layoutUi(engine, width, height), engine.translations(), width,
                height, {});
        if (const auto* ads = dynamic_cast<const platform::SimulatedAdService*>(&engine.ads())) {
            desk::drawAds(batch, text, *ads, width, height, {});
        }
        batch.flush();
    }
    return canvas.pixels();
}

// The test engines' simulated ads, drawn over the frame as the window draws them.
const platform::SimulatedAdService* adsOf(const platform::Engine& engine) {
    return dynamic_cast<const platform::SimulatedAdService*>(&engine.ads());
}

// The frame from a renderer that has drawn nothing before: nothing kept to go wrong.
std::vector<Uint32> drawnFresh(const platform::Engine& engine, int width, int height) {
    Canvas canvas(width, height);
    {
        desk::FrameRenderer frame(canvas.renderer());
        desk::FrameInput input;
        input.width = width;
        input.height = height;
        input.adOverlays = adsOf(engine);
        frame.render(engine, input);
    }
    return canvas.pixels();
}

// A renderer that lives across frames, as the window's does.
class LiveFrame {
  public:
    LiveFrame(int width, int height) : canvas_(width, height), frame_(canvas_.renderer()) {}
    std::vector<Uint32> render(const platform::Engine& engine) {
        desk::FrameInput input;
        input.width = canvas_.width();
        input.height = canvas_.height();
        input.adOverlays = adsOf(engine);
        frame_.render(engine, input);
        return canvas_.pixels();
    }
    /// Pixels drawn again in the last frame.
    std::int64_t redrawn() const {
        const desk::SoftFrame* soft = frame_.batch().softFrame();
        return soft != nullptr ? soft->redrawnPixels() : -1;
    }

  private:
    Canvas canvas_;
    desk::FrameRenderer frame_;
};

// --- The same pixels as SDL_RenderGeometry ------------------------------------------------

TEST(RendererCacheExact, TheShowcaseComesOutAsSdlDrawsIt) {
    TestEngine t;
    ASSERT_TRUE(t.loadScene("Showcase"));
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(differing(drawnBySdl(t.engine(), w, h), drawnFresh(t.engine(), w, h)), 0);
    }
}

TEST(RendererCacheExact, TurnedTexturesTranslucencyAndEveryShapeComeOutAsSdlDrawsThem) {
    // A turning camera, so textures are sampled across rows, over every shape with
    // textured, translucent and tinted materials.
    TestEngine t;
    platform::Engine& engine = t.engine();
    GameObject& camera = engine.createObject("Camera");
    camera.setEulerAngles({0, 23, 0});
    camera.addComponent<platform::Camera>([](platform::Camera& c) {
        c.viewHeight = 14.0f;
        c.rotateWithObject = true;
        c.clearColor = {0.1f, 0.2f, 0.3f, 1};
    });
    auto& stripes = engine.assets().add<platform::Texture>("Stripes");
    stripes.pattern = "stripes";
    stripes.primary = {1, 0.8f, 0.2f, 1};
    stripes.secondary = {0.1f, 0.1f, 0.1f, 1};
    stripes.tile = 0.7f;
    auto& checks = engine.assets().add<platform::Texture>("Checks");
    checks.pattern = "checks";
    checks.tile = 1.3f;
    auto& striped = engine.assets().add<platform::Material>("Striped");
    striped.mainTexture = &stripes;
    auto& ghost = engine.assets().add<platform::Material>("Ghost");
    ghost.mainTexture = &checks;
    ghost.color = {0.4f, 0.9f, 1.0f, 0.55f};
    auto& glass = engine.assets().add<platform::Material>("Glass");
    glass.color = {0.2f, 0.3f, 0.9f, 0.4f};
    using Shape = platform::Renderer::Shape;
    struct Piece {
        Shape shape;
        const platform::Material* material;
        float x, z, yaw;
    };
    const Piece pieces[] = {
        {Shape::Rectangle, &striped, -3, 1, 17}, {Shape::RoundedRectangle, &ghost, 2, -1, -31},
        {Shape::Circle, &glass, 0, 0, 0},        {Shape::Polygon, &striped, 3, 3, 44},
        {Shape::Line, &glass, -2, -3, 12},       {Shape::Marking, nullptr, 1, 2, 70},
    };
    int layer = 0;
    for (const Piece& p : pieces) {
        GameObject& o = engine.createObject("Piece");
        o.setPosition({p.x, 0, p.z});
        o.setEulerAngles({0, p.yaw, 0});
        o.addComponent<platform::Renderer>([&](platform::Renderer& r) {
            r.shape = p.shape;
            r.material = p.material;
            r.size = {4.5f, 0, 3.0f};
            r.cornerRadius = 0.8f;
            r.lineWidth = 0.3f;
            r.points = {{-2, 0, -1}, {2, 0, -1.5f}, {1, 0, 2}, {-1.5f, 0, 1}};
            r.layer = layer++;
        });
    }
    GameObject& sign = engine.createObject("Sign");
    sign.addComponent<platform::SpriteRenderer>([](platform::SpriteRenderer& s) {
        s.icon = "parking";
        s.color = {0.2f, 0.5f, 1, 0.8f};
        s.size = {2, 0, 2};
    });
    EXPECT_EQ(differing(drawnBySdl(engine, 480, 320), drawnFresh(engine, 480, 320)), 0);
}

// Shapes whose mesh is not made because it lies wholly outside the window: what decides
// it must count all the shape reaches, or a shape that does reach in would vanish. Each
// case stands outside the window but for the part named, and must change the frame.
TEST(RendererCacheExact, AShapeReachingIntoTheWindowOnlyByItsEdgeStillDraws) {
    constexpr int kW = 320;
    constexpr int kH = 200;
    using Shape = platform::Renderer::Shape;
    struct Case {
        const char* what;
        Shape shape;
        platform::Vec3 size;
        std::vector<platform::Vec3> points;  // in world units round the object
        float lineWidth;
        float pixelX, pixelY;  // where the object stands, in window pixels
        float yaw;
    };
    // 1 world unit is kH / 10 = 20 pixels with the camera below.
    const std::vector<Case> cases{
        {"a line's width, its points left of the window",
         Shape::Line,
         {1, 0, 1},
         {{0, 0, -2}, {0, 0, 2}},
         2.0f,
         -16.0f,
         100.0f,
         0.0f},
        {"a marking's width, its points above the window",
         Shape::Marking,
         {1, 0, 1},
         {{-2, 0, 0}, {2, 0, 0}},
         2.0f,
         160.0f,
         -16.0f,
         0.0f},
        {"a disc's radius, which its width sets and its depth does not",
         Shape::Circle,
         {4, 0, 0.2f},
         {},
         0.0f,
         160.0f,
         225.0f,
         0.0f},
        {"a long bar reaching in from below",
         Shape::Rectangle,
         {0.5f, 0, 30},
         {},
         0.0f,
         160.0f,
         420.0f,
         0.0f},
        {"a long bar turned to reach in from the right",
         Shape::Rectangle,
         {0.5f, 0, 30},
         {},
         0.0f,
         500.0f,
         100.0f,
         90.0f},
        {"a polygon's far corner",
         Shape::Polygon,
         {1, 0, 1},
         {{0, 0, 0}, {1, 0, 0.2f}, {-9, 0, 0.5f}},
         0.0f,
         340.0f,
         100.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        platform::Engine& engine = t.engine();
        GameObject& camera = engine.createObject("Camera");
        camera.addComponent<platform::Camera>([](platform::Camera& cam) {
            cam.viewHeight = 10.0f;
            cam.clearColor = {0.1f, 0.2f, 0.3f, 1};
        });
        const desk::CameraView view = desk::cameraView(engine, kW, kH);
        const platform::Vec2 at = view.worldToScreen.inverse().apply({c.pixelX, c.pixelY});
        GameObject& piece = engine.createObject("Piece");
        piece.setPosition({at.x, 0, at.y});
        piece.setEulerAngles({0, c.yaw, 0});
        auto& renderer = piece.addComponent<platform::Renderer>([&](platform::Renderer& r) {
            r.shape = c.shape;
            r.size = c.size;
            r.points = c.points;
            r.lineWidth = c.lineWidth;
            r.material = nullptr;
        });
        const std::vector<Uint32> with = drawnFresh(engine, kW, kH);
        renderer.setEnabled(false);
        const std::vector<Uint32> without = drawnFresh(engine, kW, kH);
        EXPECT_GT(differing(with, without), 0);
    }
}

// What a window shows of the software frame, by either way it can get there: through the
// window's own software renderer, or straight into its surface as the desktop's fallback
// draws (SoftwareWindow.h). Either way the window's surface has the video driver's pixel
// format, and the frame must arrive there unchanged.
class WindowOutput {
  public:
    WindowOutput(int width, int height, bool throughSurface) {
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            return;
        }
        if (throughSurface) {
            software_ = std::make_unique<desk::SoftwareWindow>(window_);
            if (software_->ok()) {
                frame_ = std::make_unique<desk::FrameRenderer>(software_->renderer(), window_);
            }
        } else {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (renderer_ != nullptr) {
                frame_ = std::make_unique<desk::FrameRenderer>(renderer_);
            }
        }
    }
    ~WindowOutput() {
        frame_.reset();
        software_.reset();
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
    }
    WindowOutput(const WindowOutput&) = delete;
    WindowOutput& operator=(const WindowOutput&) = delete;

    bool ok() const { return frame_ != nullptr; }
    SDL_Window* window() const { return window_; }
    int width() const { return size().first; }
    int height() const { return size().second; }
    std::int64_t redrawn() const { return frame_->batch().softFrame()->redrawnPixels(); }
    void windowChanged() { frame_->windowChanged(); }

    /// Draws and shows a frame of the output's size; returns what the window's surface
    /// then holds.
    std::vector<Uint32> show(const platform::Engine& engine) {
        const auto [w, h] = size();
        desk::FrameInput input;
        input.width = w;
        input.height = h;
        input.adOverlays = adsOf(engine);
        frame_->render(engine, input);
        std::vector<Uint32> shown(static_cast<std::size_t>(w * h));
        if (renderer_ != nullptr) {
            EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           shown.data(), w * static_cast<int>(sizeof(Uint32))),
                      0)
                << SDL_GetError();
        } else {
            const SDL_Surface* surface = SDL_GetWindowSurface(window_);
            if (surface == nullptr || surface->w != w || surface->h != h) {
                ADD_FAILURE() << "the window's surface is not the frame's size";
                return shown;
            }
            EXPECT_EQ(SDL_ConvertPixels(w, h, surface->format->format, surface->pixels,
                                        surface->pitch, SDL_PIXELFORMAT_ARGB8888, shown.data(),
                                        w * static_cast<int>(sizeof(Uint32))),
                      0)
                << SDL_GetError();
        }
        EXPECT_TRUE(frame_->present()) << SDL_GetError();
        for (Uint32& p : shown) {
            p &= 0xffffffu;
        }
        return shown;
    }

  private:
    std::pair<int, int> size() const {
        int w = 0;
        int h = 0;
        if (software_) {
            software_->pixelSize(w, h);
        } else {
            SDL_GetRendererOutputSize(renderer_, &w, &h);
        }
        return {w, h};
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<desk::SoftwareWindow> software_;
    std::unique_ptr<desk::FrameRenderer> frame_;
};

TEST(RendererCacheExact, AWindowShowsTheSameFramesThroughItsRendererAndThroughItsSurface) {
    TestEngine t;
    ASSERT_TRUE(t.loadScene("Showcase"));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (const bool throughSurface : {false, true}) {
        SCOPED_TRACE(throughSurface ? "into the window's surface" : "through its renderer");
        GameObject* car = t.engine().findByPath("/World/ParkedCar");
        ASSERT_NE(car, nullptr);
        const platform::Vec3 parked = car->position();
        {
            WindowOutput output(640, 360, throughSurface);
            ASSERT_TRUE(output.ok()) << SDL_GetError();
            EXPECT_EQ(differing(output.show(t.engine()), drawnFresh(t.engine(), 640, 360)), 0)
                << "the first frame";
            EXPECT_EQ(differing(output.show(t.engine()), drawnFresh(t.engine(), 640, 360)), 0)
                << "a frame of kept tiles only";
            EXPECT_EQ(output.redrawn(), 0);

            // Only the tiles the car leaves and reaches are drawn again; the surface must
            // still hold the rest.
            car->setPosition(parked + platform::Vec3{1.5f, 0, 0.5f});
            EXPECT_EQ(differing(output.show(t.engine()), drawnFresh(t.engine(), 640, 360)), 0)
                << "a frame with a car moved";
            EXPECT_GT(output.redrawn(), 0);
            EXPECT_LT(output.redrawn(), 640 * 360 / 2);

            // The runtime says the window changed (SDL may have made its surface again at
            // the same size): nothing of what it holds is trusted.
            output.windowChanged();
            EXPECT_EQ(differing(output.show(t.engine()), drawnFresh(t.engine(), 640, 360)), 0)
                << "the frame after the window changed";
            EXPECT_EQ(output.redrawn(), 640 * 360);

            // SDL makes the window's surface again at the new size, holding nothing.
            SDL_SetWindowSize(output.window(), 500, 420);
            SDL_PumpEvents();
            ASSERT_EQ(output.width(), 500);
            ASSERT_EQ(output.height(), 420);
            EXPECT_EQ(differing(output.show(t.engine()), drawnFresh(t.engine(), 500, 420)), 0)
                << "the first frame after a resize";
        }
        car->setPosition(parked);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- Changes show at once -------------------------------------------------------------------

class RendererCacheChange : public ::testing::Test {
  protected:
    static constexpr int kW = 960;
    static constexpr int kH = 540;

    void SetUp() override { ASSERT_TRUE(t.loadScene("Showcase")); }
    platform::Engine& engine() { return t.engine(); }
    GameObject& object(const std::string& path) {
        GameObject* o = engine().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    // Renders, makes the change, renders again with the same renderer: the second frame
    // must be what a fresh renderer draws, and must show the change.
    void expectShown(const std::function<void()>& change) {
        LiveFrame live(kW, kH);
        const std::vector<Uint32> before = live.render(engine());
        live.render(engine());
        EXPECT_EQ(live.redrawn(), 0) << "a frame with nothing changed was drawn again";
        change();
        const std::vector<Uint32> after = live.render(engine());
        EXPECT_GT(differing(before, after), 0) << "the change does not show";
        EXPECT_EQ(differing(after, drawnFresh(engine(), kW, kH)), 0)
            << "the kept picture is not what a fresh renderer draws";
        redrawn = live.redrawn();
    }

    TestEngine t;
    std::int64_t redrawn = 0;
};

TEST_F(RendererCacheChange, AMaterialsTextureSwappedShowsAtOnce) {
    auto* ground = engine().assets().find<platform::Material>("ShowcaseGround");
    auto* checks = engine().assets().find<platform::Texture>("ShowcaseChecks");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(checks, nullptr);
    expectShown([&] { ground->mainTexture = checks; });
}

TEST_F(RendererCacheChange, ATexturesColourAndAMaterialsColourShowAtOnce) {
    auto* asphalt = engine().assets().find<platform::Texture>("ShowcaseAsphalt");
    ASSERT_NE(asphalt, nullptr);
    // Each field the pattern is made from, changed on the same asset the renderer has
    // already drawn with.
    expectShown([&] { asphalt->primary = {0.5f, 0.1f, 0.1f, 1}; });
    expectShown([&] { asphalt->secondary = {0.1f, 0.9f, 0.9f, 1}; });
    expectShown([&] { asphalt->pattern = "checks"; });
    auto* body = engine().assets().find<platform::Material>("ShowcaseCarBlue");
    ASSERT_NE(body, nullptr);
    expectShown([&] { body->color = {0.9f, 0.2f, 0.6f, 1}; });
}

TEST_F(RendererCacheChange, ATextChangedShowsAtOnceAndOnlyItsTilesAreDrawnAgain) {
    auto* amount = object("/Ui/TopBar/Coins/Amount").getComponent<platform::Text>();
    ASSERT_NE(amount, nullptr);
    expectShown([&] { amount->text = "99,999"; });
    EXPECT_GT(redrawn, 0);
    EXPECT_LT(redrawn, kW * kH / 10) << "a new text redrew most of the frame";
}

TEST_F(RendererCacheChange, AnImagesFillChangedShowsAtOnce) {
    auto* fill = object("/Ui/Hud/Fuel/Fill").getComponent<platform::Image>();
    ASSERT_NE(fill, nullptr);
    expectShown([&] { fill->setFill(0.85f); });
}

TEST_F(RendererCacheChange, AnObjectMovedOrTurnedUnderAStillCameraShowsAtOnce) {
    GameObject& car = object("/World/ParkedCar");
    expectShown([&] { car.setPosition(car.position() + platform::Vec3{0.7f, 0, -0.4f}); });
    EXPECT_LT(redrawn, kW * kH / 4) << "moving one car redrew most of the frame";
    expectShown([&] { car.setEulerAngles(car.eulerAngles() + platform::Vec3{0, 25, 0}); });
}

TEST_F(RendererCacheChange, AnObjectHiddenOrTheCameraMovedShowsAtOnce) {
    expectShown([&] { object("/World/ParkingSign").setActive(false); });
    GameObject& camera = object("/World/Camera");
    expectShown([&] { camera.setPosition(camera.position() + platform::Vec3{0.5f, 0, 0.25f}); });
}

// --- Tiles under an opaque item ---------------------------------------------------------

// A rectangle of one colour per corner (top left, top right, bottom right, bottom left),
// textured over 0..1 when drawn with an image.
desk::Mesh quad(float x0, float y0, float x1, float y1, const platform::Color (&corner)[4]) {
    desk::Mesh m;
    m.add({x0, y0, corner[0], 0.0f, 0.0f});
    m.add({x1, y0, corner[1], 1.0f, 0.0f});
    m.add({x1, y1, corner[2], 1.0f, 1.0f});
    m.add({x0, y1, corner[3], 0.0f, 1.0f});
    m.triangle(0, 1, 2);
    m.triangle(0, 2, 3);
    return m;
}

desk::Mesh quad(float x0, float y0, float x1, float y1, platform::Color colour) {
    return quad(x0, y0, x1, y1, {colour, colour, colour, colour});
}

struct CoverCase {
    const char* name;
    platform::Color panel[4];    // the panel's corners, in frame 1
    platform::Color changed[4];  // the same in frame 2
    bool textured;               // the panel drawn with an opaque image
    float inset;                 // the panel moved in from the tile edges
    std::int64_t kept;           // pixels not drawn again in frame 2
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class RendererCacheCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(RendererCacheCover, TilesAPanelPaintsAllOfAreKeptWhileTheWorldUnderItMoves) {
    constexpr int kW = 256;
    constexpr int kH = 200;  // the last row of tiles is cut by the window
    const CoverCase& c = GetParam();
    const desk::SoftImage image(2, 2, {0xff204080u, 0xff806040u, 0xff10c010u, 0xffe0e0e0u});
    const platform::Color ground[4] = {
        {0.2f, 0.6f, 0.3f, 1}, {0.3f, 0.5f, 0.2f, 1}, {0.1f, 0.4f, 0.4f, 1}, {0.4f, 0.7f, 0.1f, 1}};
    // The world: ground with a gradient, a car on it moving under the panel; then the
    // panel (tiles 2..5 x 2..4 when not inset) and a translucent label on it.
    auto draw = [&](desk::SoftFrame& frame, int n) {
        const auto shift = static_cast<float>(3 * n);
        ASSERT_TRUE(frame.begin(kW, kH, 0xff101010u));
        frame.add(quad(-8.0f + shift, -8.0f, kW + 8.0f + shift, kH + 8.0f, ground), nullptr);
        frame.add(quad(80.0f + shift, 90.0f, 120.0f + shift, 110.0f, {0.9f, 0.2f, 0.1f, 1}),
                  nullptr);
        frame.add(quad(64.0f + c.inset, 64.0f + c.inset, 192.0f - c.inset, 160.0f - c.inset,
                       n == 0 ? c.panel : c.changed),
                  c.textured ? &image : nullptr);
        frame.add(quad(70.0f, 70.0f, 150.0f, 84.0f, {1, 1, 1, 0.6f}), nullptr);
        frame.finish();
    };
    Canvas live(kW, kH);
    desk::SoftFrame frame(live.renderer());
    draw(frame, 0);
    draw(frame, 1);
    EXPECT_EQ(frame.redrawnPixels(), kW * kH - c.kept);

    Canvas fresh(kW, kH);
    desk::SoftFrame first(fresh.renderer());
    draw(first, 1);
    EXPECT_EQ(differing(live.pixels(), fresh.pixels()), 0)
        << "the kept picture is not what a fresh frame draws";
}

constexpr platform::Color kNavy{0.1f, 0.15f, 0.3f, 1};
constexpr platform::Color kSeeThrough{0.1f, 0.15f, 0.3f, 0.9f};
constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr platform::Color kTeal{0.1f, 0.5f, 0.5f, 1};
constexpr std::int64_t kPanelTiles = 4 * 3 * 32 * 32;

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererCacheCover,
    ::testing::Values(
        CoverCase{"Opaque",
                  {kNavy, kNavy, kNavy, kNavy},
                  {kNavy, kNavy, kNavy, kNavy},
                  false,
                  0,
                  kPanelTiles},
        CoverCase{"OpaqueGradient",
                  {kNavy, kTeal, kNavy, kTeal},
                  {kNavy, kTeal, kNavy, kTeal},
                  false,
                  0,
                  kPanelTiles},
        CoverCase{"OpaqueImage",
                  {kWhite, kWhite, kWhite, kWhite},
                  {kWhite, kWhite, kWhite, kWhite},
                  true,
                  0,
                  kPanelTiles},
        CoverCase{"Translucent",
                  {kSeeThrough, kSeeThrough, kSeeThrough, kSeeThrough},
                  {kSeeThrough, kSeeThrough, kSeeThrough, kSeeThrough},
                  false,
                  0,
                  0},
        CoverCase{"OneCornerTranslucent",
                  {kNavy, kNavy, kSeeThrough, kNavy},
                  {kNavy, kNavy, kSeeThrough, kNavy},
                  false,
                  0,
                  0},
        CoverCase{
            "ImageTinted", {kTeal, kTeal, kTeal, kTeal}, {kTeal, kTeal, kTeal, kTeal}, true, 0, 0},
        CoverCase{"ItselfChanged",
                  {kNavy, kNavy, kNavy, kNavy},
                  {kTeal, kTeal, kTeal, kTeal},
                  false,
                  0,
                  0},
        CoverCase{"ShortOfTheTileEdges",
                  {kNavy, kNavy, kNavy, kNavy},
                  {kNavy, kNavy, kNavy, kNavy},
                  false,
                  1.0f,
                  2 * 1 * 32 * 32}),
    [](const ::testing::TestParamInfo<CoverCase>& param) { return std::string(param.param.name); });

TEST(RendererCacheCoverEdge, AnItemReachingTheWindowsEdgeKeepsTheCutTilesToo) {
    constexpr int kW = 100;  // tiles cut by both edges of the window
    constexpr int kH = 70;
    auto draw = [&](desk::SoftFrame& frame, int n) {
        ASSERT_TRUE(frame.begin(kW, kH, 0xff000000u));
        frame.add(
            quad(-4.0f + static_cast<float>(n), -4.0f, kW + 4.0f, kH + 4.0f, {0.3f, 0.6f, 0.2f, 1}),
            nullptr);
        frame.add(quad(0.0f, 0.0f, kW, kH, kNavy), nullptr);
        frame.finish();
    };
    Canvas live(kW, kH);
    desk::SoftFrame frame(live.renderer());
    draw(frame, 0);
    draw(frame, 1);
    EXPECT_EQ(frame.redrawnPixels(), 0) << "the panel over all of the window hides the change";
}

TEST(RendererCacheCoverResize, APanelsTilesAreFoundAgainInAWindowOfAnotherWidth) {
    // The tiles an item paints all of are kept from frame to frame by the item's hash, which
    // does not change with the window; the tiles' numbers do.
    constexpr int kW = 320;
    constexpr int kH = 200;
    const platform::Color ground[4] = {
        {0.2f, 0.6f, 0.3f, 1}, {0.3f, 0.5f, 0.2f, 1}, {0.1f, 0.4f, 0.4f, 1}, {0.4f, 0.7f, 0.1f, 1}};
    auto draw = [&](desk::SoftFrame& frame, int width, int n) {
        const auto shift = static_cast<float>(3 * n);
        ASSERT_TRUE(frame.begin(width, kH, 0xff101010u));
        frame.add(quad(-8.0f + shift, -8.0f, kW + 8.0f + shift, kH + 8.0f, ground), nullptr);
        frame.add(quad(64.0f, 64.0f, 192.0f, 160.0f, kNavy), nullptr);
        frame.finish();
    };
    Canvas live(kW, kH);
    desk::SoftFrame frame(live.renderer());
    draw(frame, 256, 0);
    draw(frame, 256, 1);
    draw(frame, kW, 2);
    draw(frame, kW, 3);

    Canvas fresh(kW, kH);
    desk::SoftFrame first(fresh.renderer());
    draw(first, kW, 3);
    EXPECT_EQ(differing(live.pixels(), fresh.pixels()), 0)
        << "the kept picture is not what a fresh frame draws";
}

}  // namespace

// --- Each way of drawing a triangle comes out as SDL draws it ---------------------------

// A mesh of a case, with the image it is textured with (null: vertex colours).
struct Layer {
    desk::Mesh mesh;
    const desk::SoftImage* image = nullptr;
};

// The layers drawn through SDL_RenderGeometry (no software frame), or by the software
// frame, over a clear colour.
std::vector<Uint32> drawnLayers(int width, int height, const std::vector<Layer>& layers,
                                bool bySdl) {
    Canvas canvas(width, height);
    std::vector<SDL_Texture*> textures;
    {
        desk::GpuBatch batch(canvas.renderer());
        const platform::Color clear{0.1f, 0.1f, 0.15f, 1};
        if (bySdl) {
            SDL_SetRenderDrawBlendMode(canvas.renderer(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(canvas.renderer(), 26, 26, 38, 255);
            SDL_RenderClear(canvas.renderer());
        } else {
            EXPECT_TRUE(batch.beginFrame(width, height, clear));
        }
        for (const Layer& layer : layers) {
            SDL_Texture* texture = nullptr;
            if (layer.image != nullptr) {
                texture = SDL_CreateTexture(canvas.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, layer.image->width,
                                            layer.image->height);
                EXPECT_NE(texture, nullptr) << SDL_GetError();
                SDL_UpdateTexture(texture, nullptr, layer.image->pixels.data(),
                                  layer.image->width * static_cast<int>(sizeof(Uint32)));
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                textures.push_back(texture);
            }
            batch.draw(layer.mesh, texture, layer.image);
        }
        batch.endFrame();
    }
    std::vector<Uint32> out = canvas.pixels();
    for (SDL_Texture* t : textures) {
        SDL_DestroyTexture(t);
    }
    return out;
}

// An image of distinct texels, so a texel off by one shows.
desk::SoftImage distinctTexels(int w, int h, std::uint32_t alpha) {
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            texels.push_back(alpha << 24 | static_cast<std::uint32_t>(x * 37 % 256) << 16 |
                             static_cast<std::uint32_t>(y * 53 % 256) << 8 |
                             static_cast<std::uint32_t>((x + y) * 11 % 256));
        }
    }
    return desk::SoftImage(w, h, std::move(texels));
}

// A quadrilateral from four corners (clockwise on screen), textured over 0..1.
desk::Mesh corners(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, platform::Vec2 d,
                   platform::Color colour) {
    desk::Mesh m;
    m.add({a.x, a.y, colour, 0.0f, 0.0f});
    m.add({b.x, b.y, colour, 1.0f, 0.0f});
    m.add({c.x, c.y, colour, 1.0f, 1.0f});
    m.add({d.x, d.y, colour, 0.0f, 1.0f});
    m.triangle(0, 1, 2);
    m.triangle(0, 2, 3);
    return m;
}

// A sliver from `from` to `to`, `width` pixels across, fading from `colour` on its left
// side to transparent on its right, as a shape's soft edge does.
desk::Mesh sliver(platform::Vec2 from, platform::Vec2 to, float width, platform::Color colour) {
    const platform::Vec2 along = to - from;
    const float length = std::max(along.length(), 1e-6f);
    const platform::Vec2 across{-along.y / length * width, along.x / length * width};
    platform::Color clear = colour;
    clear.a = 0.0f;
    desk::Mesh m;
    m.add({from.x, from.y, colour, 0.0f, 0.0f});
    m.add({to.x, to.y, colour, 0.0f, 0.0f});
    m.add({to.x + across.x, to.y + across.y, clear, 0.0f, 0.0f});
    m.add({from.x + across.x, from.y + across.y, clear, 0.0f, 0.0f});
    m.triangle(0, 1, 2);
    m.triangle(0, 2, 3);
    return m;
}

// Triangles with a corner anywhere, in one colour per corner: the middle corner on
// either side, both windings, some reaching outside the frame.
std::vector<Layer> scattered(const std::vector<std::array<platform::Vec2, 3>>& corners,
                             const platform::Color (&colours)[3]) {
    std::vector<Layer> layers;
    for (const auto& c : corners) {
        desk::Mesh m;
        for (int k = 0; k < 3; ++k) {
            m.add({c[static_cast<std::size_t>(k)].x, c[static_cast<std::size_t>(k)].y, colours[k],
                   0.0f, 0.0f});
        }
        m.triangle(0, 1, 2);
        layers.push_back({std::move(m), nullptr});
    }
    return layers;
}

// Corners a few rows apart down to many: where a side's two edges meet matters.
const std::vector<std::array<platform::Vec2, 3>> kScattered = {
    {{{10, 5}, {200, 60}, {40, 190}}},       {{{230, 10}, {20, 90}, {180, 195}}},
    {{{120, 3}, {125, 197}, {60, 100.4f}}},  {{{120, 3}, {60, 100.4f}, {125, 197}}},
    {{{5, 100}, {235, 101}, {120, 102.6f}}}, {{{30, 20}, {31, 180}, {29.5f, 90}}},
    {{{-50, -40}, {300, 80}, {90, 260}}},    {{{70, 150}, {71.5f, 40}, {190, 151}}},
};

struct TriangleCase {
    const char* name;
    std::function<std::vector<Layer>()> layers;
};

void PrintTo(const TriangleCase& c, std::ostream* os) {
    *os << c.name;
}

class RendererCacheTriangles : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(RendererCacheTriangles, TheSoftwareFrameDrawsSdlsPixels) {
    // 200 rows: the frame's bands of 32 rows end inside the last tile row.
    constexpr int kW = 240;
    constexpr int kH = 200;
    const std::vector<Layer> layers = GetParam().layers();
    EXPECT_EQ(differing(drawnLayers(kW, kH, layers, true), drawnLayers(kW, kH, layers, false)), 0);
}

const desk::SoftImage kOpaque = distinctTexels(37, 23, 255);
const desk::SoftImage kTranslucent = distinctTexels(16, 16, 160);
constexpr platform::Color kPlain{1, 1, 1, 1};
constexpr platform::Color kOrange{0.9f, 0.5f, 0.1f, 1};

// An upright textured rectangle, the texture copied texel for texel.
std::vector<Layer> upright(float x0, float y0, float x1, float y1) {
    return {{quad(x0, y0, x1, y1, kPlain), &kOpaque}};
}
// An opaque textured quad with its corners anywhere: turned, sheared or mirrored.
std::vector<Layer> anyQuad(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, platform::Vec2 d) {
    return {{corners(a, b, c, d, kPlain), &kOpaque}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererCacheTriangles,
    ::testing::Values(
        // Upright opaque textures: each texel column worked out once for all the rows.
        TriangleCase{"UprightTexelForTexel", [] { return upright(10, 12, 47, 35); }},
        TriangleCase{"UprightMagnified", [] { return upright(3.4f, 5.6f, 201.3f, 150.2f); }},
        TriangleCase{"UprightShrunk", [] { return upright(20, 20, 36.5f, 29.5f); }},
        // A little smaller than the texture: eight pixels reach seven texels on or eight.
        TriangleCase{"UprightSlightlyShrunk", [] { return upright(10, 10, 43, 150); }},
        TriangleCase{"UprightAcrossBands", [] { return upright(50, 30, 120, 170); }},
        TriangleCase{"UprightOverTheFrameEdges", [] { return upright(-30, -20, 260, 230); }},
        TriangleCase{"UprightOneColumn", [] { return upright(100, 10, 101, 190); }},
        TriangleCase{"UprightNoWidth", [] { return upright(100, 10, 100.2f, 190); }},
        TriangleCase{"UprightSubPixelRow", [] { return upright(10, 63.6f, 200, 64.4f); }},
        TriangleCase{"UprightMirrored",
                     [] {
                         return anyQuad({180, 20}, {30, 20}, {30, 140}, {180, 140});
                     }},
        TriangleCase{"UprightMirroredSlightlyShrunk",
                     [] {
                         return anyQuad({203, 20}, {170, 20}, {170, 140}, {203, 140});
                     }},
        // Not upright, tinted or translucent: texels stepped per pixel.
        TriangleCase{"Turned",
                     [] {
                         return anyQuad({60, 10}, {220, 60}, {170, 190}, {10, 140});
                     }},
        TriangleCase{"TurnedOverTheFrameEdgesAcrossBands",
                     [] {
                         return anyQuad({120, -60}, {330, 90}, {110, 290}, {-90, 80});
                     }},
        TriangleCase{"TurnedSliver",
                     [] {
                         return anyQuad({20, 30}, {220, 150}, {219.4f, 151}, {19.4f, 31});
                     }},
        TriangleCase{"Sheared",
                     [] {
                         return anyQuad({40, 20}, {200, 20}, {230, 160}, {70, 160});
                     }},
        TriangleCase{"UprightTinted",
                     [] {
                         return std::vector<Layer>{{quad(10, 10, 200, 180, kOrange), &kOpaque}};
                     }},
        TriangleCase{"UprightTranslucent",
                     [] {
                         return std::vector<Layer>{{quad(-5, 20, 230, 150, kPlain), &kOpaque},
                                                   {quad(30, 40, 190, 190, kPlain), &kTranslucent}};
                     }},
        // Triangles of every shape in vertex colours: opaque and translucent, one colour
        // fading (a soft edge) and every channel changing.
        TriangleCase{
            "ScatteredOpaqueGradient",
            [] {
                return scattered(kScattered, {{1, 0, 0, 1}, {0, 1, 0.5f, 1}, {0.2f, 0.1f, 1, 1}});
            }},
        TriangleCase{"ScatteredTranslucentGradient",
                     [] {
                         return scattered(
                             kScattered,
                             {{1, 0.3f, 0, 0.2f}, {0, 1, 0.5f, 0.9f}, {0.2f, 0.1f, 1, 0.6f}});
                     }},
        TriangleCase{"ScatteredFading",
                     [] {
                         return scattered(kScattered, {{0.9f, 0.5f, 0.1f, 1},
                                                       {0.9f, 0.5f, 0.1f, 0.3f},
                                                       {0.9f, 0.5f, 0.1f, 0}});
                     }},
        // Soft edges, long and thin across large boxes, under and over opaque shapes.
        TriangleCase{
            "SliversUnderAPanel",
            [] {
                std::vector<Layer> layers;
                layers.push_back({quad(-4, -4, 250, 210, kPlain), &kOpaque});
                for (int i = 0; i < 6; ++i) {
                    const auto f = static_cast<float>(i);
                    layers.push_back({sliver({5 + 9 * f, 3}, {230 - 7 * f, 196}, 0.6f + 0.5f * f,
                                             {0.2f, 0.8f, 0.3f, 0.9f}),
                                      nullptr});
                }
                layers.push_back({quad(64, 32, 192, 160, {0.1f, 0.15f, 0.3f, 1}), nullptr});
                layers.push_back({sliver({0, 100}, {240, 101}, 1.0f, kOrange), nullptr});
                layers.push_back({sliver({120, -10}, {121, 210}, 0.3f, kOrange), nullptr});
                return layers;
            }}),
    [](const ::testing::TestParamInfo<TriangleCase>& param) {
        return std::string(param.param.name);
    });

// --- Surfaces the frame cannot draw into as they are ----------------------------------------

// A window's surface in another format, with rows that do not fall on whole pixels, gets the
// tiles drawn again blitted from the picture the frame keeps in memory; one in the frame's
// own format is drawn into. Either way it must hold, after a few tiles and after a larger
// part changed, what a fresh frame draws, converted as SDL converts it.
struct SurfaceCase {
    const char* name;
    Uint32 format;
    int extraRowBytes;
};

TEST(RendererCacheSurface, ASurfaceOfAnyFormatHoldsWhatAFreshFrameDraws) {
    constexpr int kW = 320;
    constexpr int kH = 240;
    const platform::Color ground[4] = {
        {0.2f, 0.6f, 0.3f, 1}, {0.3f, 0.5f, 0.2f, 1}, {0.1f, 0.4f, 0.4f, 1}, {0.4f, 0.7f, 0.1f, 1}};
    auto draw = [&](desk::SoftFrame& frame, float carShift, float panelWidth) {
        ASSERT_TRUE(frame.begin(kW, kH, 0xff101010u));
        frame.add(quad(-8.0f, -8.0f, kW + 8.0f, kH + 8.0f, ground), nullptr);
        frame.add(quad(80.0f + carShift, 90.0f, 120.0f + carShift, 110.0f, {0.9f, 0.2f, 0.1f, 1}),
                  nullptr);
        frame.add(quad(20.0f, 130.0f, 20.0f + panelWidth, 230.0f, {0.1f, 0.15f, 0.3f, 0.8f}),
                  nullptr);
        frame.finish();
    };
    // Every pixel in ARGB8888, as a surface of `format` holding `pixels` would show it.
    auto shown = [&](Uint32 format, const void* pixels, int pitch) {
        std::vector<Uint32> out(static_cast<std::size_t>(kW * kH));
        EXPECT_EQ(SDL_ConvertPixels(kW, kH, format, pixels, pitch, SDL_PIXELFORMAT_ARGB8888,
                                    out.data(), kW * static_cast<int>(sizeof(Uint32))),
                  0)
            << SDL_GetError();
        for (Uint32& p : out) {
            p &= 0xffffffu;
        }
        return out;
    };
    // What a fresh frame draws, put into `format` and read back: what the surface must hold.
    auto expected = [&](Uint32 format, float carShift, float panelWidth) {
        Canvas fresh(kW, kH);
        desk::SoftFrame first(fresh.renderer());
        draw(first, carShift, panelWidth);
        std::vector<Uint32> argb = fresh.pixels();
        for (Uint32& p : argb) {
            p |= 0xff000000u;
        }
        const int pitch = kW * SDL_BYTESPERPIXEL(format);
        std::vector<Uint8> converted(static_cast<std::size_t>(pitch * kH));
        EXPECT_EQ(SDL_ConvertPixels(kW, kH, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                                    kW * static_cast<int>(sizeof(Uint32)), format, converted.data(),
                                    pitch),
                  0)
            << SDL_GetError();
        return shown(format, converted.data(), pitch);
    };

    const SurfaceCase cases[] = {
        {"RGB565", SDL_PIXELFORMAT_RGB565, 0},
        {"ABGR8888", SDL_PIXELFORMAT_ABGR8888, 0},
        {"BGR24", SDL_PIXELFORMAT_BGR24, 0},
        {"RGB888, rows two bytes longer", SDL_PIXELFORMAT_RGB888, 2},
        {"RGB888, drawn into", SDL_PIXELFORMAT_RGB888, 0},
        {"ARGB8888, drawn into", SDL_PIXELFORMAT_ARGB8888, 0},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int pitch = kW * SDL_BYTESPERPIXEL(c.format) + c.extraRowBytes;
        std::vector<Uint8> memory(static_cast<std::size_t>(pitch * kH), 0);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            memory.data(), kW, kH, SDL_BITSPERPIXEL(c.format), pitch, c.format);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        {
            desk::SoftFrame frame(nullptr, [surface] { return surface; });
            draw(frame, 0.0f, 60.0f);
            EXPECT_EQ(differing(shown(c.format, memory.data(), pitch), expected(c.format, 0, 60)),
                      0)
                << "the first frame";
            draw(frame, 3.0f, 60.0f);
            EXPECT_GT(frame.redrawnPixels(), 0);
            EXPECT_LT(frame.redrawnPixels(), kW * kH / 8) << "not a frame of a few tiles";
            EXPECT_EQ(differing(shown(c.format, memory.data(), pitch), expected(c.format, 3, 60)),
                      0)
                << "a few tiles drawn again";
            draw(frame, 3.0f, 280.0f);
            EXPECT_GT(frame.redrawnPixels(), kW * kH / 8) << "not a larger redraw";
            EXPECT_EQ(differing(shown(c.format, memory.data(), pitch), expected(c.format, 3, 280)),
                      0)
                << "a larger part drawn again";
        }
        SDL_FreeSurface(surface);
    }
}
