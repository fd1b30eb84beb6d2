// One interactive desktop frame at 1280 x 720 drawn in software: the engine's frame, the
// poses between physics steps and the whole drawing (world, UI, test ads), shown, as the
// desktop runtime does it when no GPU is at hand: into the surface of a hidden window of
// SDL's dummy video driver (no display needed), set up as the runtime sets it up
// (SoftwareWindow.h), so the frame arrives in the window's own pixel format, as in the game.
//
//   Showcase   the scene that uses every drawing element, standing still
//   Speedway   the driving scene's gameplay screen (StartGame pressed), the player's car
//              driving with half throttle, so the camera follows a moving car
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchDriving.h"
#include "FrameRenderer.h"
#include "PoseInterpolator.h"
#include "app/GameContent.h"
#include "driving/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/software/SoftwareWindow.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// The desktop frame in a hidden window, drawn as the runtime draws it when it gets no
// accelerated renderer.
class DesktopFrame {
  public:
    DesktopFrame() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        video_ = true;
        window_.reset(SDL_CreateWindow("kerbside bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN));
        if (window_) {
            software_ = std::make_unique<platform::desktop::SoftwareWindow>(window_.get());
        }
        if (software_ && software_->ok()) {
            frame_ = std::make_unique<platform::desktop::FrameRenderer>(software_->renderer(),
                                                                        window_.get());
        }
    }
    ~DesktopFrame() {
        frame_.reset();
        software_.reset();
        window_.reset();
        if (video_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    DesktopFrame(const DesktopFrame&) = delete;
    DesktopFrame& operator=(const DesktopFrame&) = delete;
    bool ok() const { return frame_ != nullptr; }
    /// Whether the last frame was drawn as the runtime draws it, in software into the
    /// window's surface: a frame that could not start would measure SDL's own drawing into
    /// the one-pixel surface instead.
    bool drewInSoftware() const { return frame_->batch().lastFrameInSoftware(); }

    /// One frame of the engine and its drawing, as the runtime's loop runs it.
    void run(platform::Engine& engine) {
        engine.runFrame(kFrame);
        poses_.afterFrame(engine);
        platform::desktop::FrameInput input;
        input.width = kWidth;
        input.height = kHeight;
        input.poses = &poses_;
        frame_->render(engine, input);
        frame_->present();
    }

  private:
    bool video_ = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<platform::desktop::SoftwareWindow> software_;
    std::unique_ptr<platform::desktop::FrameRenderer> frame_;
    platform::desktop::PoseInterpolator poses_;
};

std::filesystem::path contentDirectory() {
    return KERBSIDE_CONTENT_DIR;
}

// A software renderer to draw with and the game's content on a headless engine, with
// `scene` loaded; false (with the benchmark failed) when either cannot be had.
bool readyToDraw(benchmark::State& state, platform::HeadlessRuntime& runtime,
                 const DesktopFrame& frame, const std::string& scene) {
    if (!frame.ok()) {
        state.SkipWithError(
            (std::string("no software drawing in a hidden window: ") + SDL_GetError()).c_str());
        return false;
    }
    try {
        kerbside::setupGame(runtime.engine(), contentDirectory());
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("the content did not load: ") + e.what()).c_str());
        return false;
    }
    if (!runtime.engine().loadSceneNow(scene)) {
        state.SkipWithError(("the scene " + scene + " did not load").c_str());
        return false;
    }
    return true;
}

void BM_DesktopFrameShowcase(benchmark::State& state) {
    platform::HeadlessRuntime runtime;
    platform::Engine& engine = runtime.engine();
    DesktopFrame frame;
    if (!readyToDraw(state, runtime, frame, "Showcase")) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        frame.run(engine);
    }
    if (!frame.drewInSoftware()) {
        state.SkipWithError("the frame was not drawn into the window's surface");
        return;
    }
    for (auto _ : state) {
        frame.run(engine);
    }
}
BENCHMARK(BM_DesktopFrameShowcase)->Unit(benchmark::kMillisecond);

void BM_DesktopFrameSpeedway(benchmark::State& state) {
    platform::HeadlessRuntime runtime;
    platform::Engine& engine = runtime.engine();
    DesktopFrame frame;
    if (!readyToDraw(state, runtime, frame, "Speedway")) {
        return;
    }
    const auto drawFrame = [&] { frame.run(engine); };
    const bench::Drive drive = bench::startDriving(state, engine, drawFrame);
    if (drive.car == nullptr) {
        return;
    }
    if (!frame.drewInSoftware()) {  // startDriving drew its frames
        state.SkipWithError("the frame was not drawn into the window's surface");
        return;
    }
    const float topSpeed = bench::measureDrivingFrames(state, *drive.car, drive.start,
                                                       bench::kFramesPerLevelDrive, drawFrame);
    if (!bench::wasDriving(engine, *drive.car, topSpeed, 3.0f)) {
        state.SkipWithError("the car was not driving during the measured frames");
        return;
    }
    state.counters["top_kmh"] = topSpeed;
}
// Every repetition draws the same frames, one whole drive from the start: how much of the
// level is on screen changes along it, so a count left to the library would measure a
// different stretch of the drive in each repetition and in each run.
BENCHMARK(BM_DesktopFrameSpeedway)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::kFramesPerLevelDrive);

}  // namespace

int main(int argc, char** argv) {
    // The software renderer needs no display; the dummy driver keeps SDL off any there is.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    // The engine's log would interleave with the table; failures reach it through
    // SkipWithError instead.
    platform::log::ScopedSink quiet([](platform::log::Level, std::string_view) {});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
