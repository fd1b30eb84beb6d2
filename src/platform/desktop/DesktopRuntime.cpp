/*
 * Owns the game's services and engine and runs the window loop around them. The constructor builds
 * the services before the engine that borrows them, and the destructor takes the engine down
 * first. run() opens the window, picks accelerated or software drawing and loads the first scene.
 * Each pass then drains the events, ticks the engine, draws, presents and waits out the rest of
 * the frame. While the window is minimised or unfocused the game stands still. The window's state
 * lives in a Loop on run()'s stack, so the display sink that refers to it is removed before run()
 * returns.
 */
#include "platform/desktop/DesktopRuntime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>

#include "FrameRenderer.h"
#include "InputRouter.h"
#include "OutputGainSound.h"
#include "PoseInterpolator.h"
#include "WindowIdentity.h"
#include "platform/audio/MixerSoundService.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/PhysicalKeys.h"
#include "platform/core/SqlitePrefs.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/desktop/DesktopTypes.h"
#include "platform/desktop/SimulatedAdService.h"
#include "platform/software/SoftwareWindow.h"

namespace platform {
namespace {

std::uint64_t freshSeed() {
    // One call yields an unsigned int, so two draws fill the upper and lower 32 bits.
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

double seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Frame cost without the wait for the display, reported every five seconds.
class FrameTimer {
  public:
    explicit FrameTimer(bool on) : on_(on) {}
    void add(double cost, double now) {
        if (!on_) {
            return;
        }
        // The first frame after a report starts the new period, so the clock needs no separate
        // start call.
        if (frames_ == 0) {
            since_ = now;
        }
        sum_ += cost;
        worst_ = std::max(worst_, cost);
        ++frames_;
        if (now - since_ >= kPeriod) {
            // The costs are kept in seconds and shown in milliseconds: 300 frames costing 0.6 in
            // all give a mean of 2 ms.
            log::info("frame time over " + std::to_string(frames_) + " frames: mean " +
                      std::to_string(sum_ / frames_ * 1000.0) + " ms, worst " +
                      std::to_string(worst_ * 1000.0) + " ms, " +
                      std::to_string(frames_ / (now - since_)) + " frames per second");
            frames_ = 0;
            sum_ = worst_ = 0.0;
        }
    }

  private:
    static constexpr double kPeriod = 5.0;
    bool on_;
    int frames_ = 0;
    double since_ = 0.0;
    double sum_ = 0.0;
    double worst_ = 0.0;
};

}  // namespace

// --- SDL --------------------------------------------------------------------------------

DesktopRuntime::Sdl::Sdl(const std::string& windowClass) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    desktop::setWindowClass(windowClass);
    // Presses come from touch events themselves; made-up mouse events would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A return before ok is set makes run() give up with exit code 1 before it opens a window.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        log::error(std::string("SDL could not start: ") + SDL_GetError());
        return;
    }
    // A window nobody can see would play on unnoticed: without a display the game stops,
    // unless an invisible driver was asked for by name.
    if (const std::string invisible = desktop::unaskedInvisibleVideoDriver(); !invisible.empty()) {
        log::error("no display was found (SDL fell back to its invisible '" + invisible +
                   "' video driver): start the game from a desktop session, or set "
                   "SDL_VIDEODRIVER=dummy to run without a display on purpose");
        return;
    }
    // Set before the sensors are tried, so that their failure does not keep the game from running.
    ok = true;
    // Accelerometers are optional: a machine without the subsystem simply has none.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        log::info(std::string("no sensors: ") + SDL_GetError());
    }
}

DesktopRuntime::Sdl::~Sdl() {
    // SDL allows this call even after a failed SDL_Init, so ok is not checked.
    SDL_Quit();
}

// --- Construction -----------------------------------------------------------------------

DesktopRuntime::DesktopRuntime(DesktopOptions options)
    : sdl_(options.windowClass), options_(std::move(options)) {
    // The parameter was moved from in the initialiser list, so the body reads options_ instead.
    settings_ = loadAppSettings(options_.contentDirectory);
    // The variable can switch the timer on but not off: any value that does not begin with '1'
    // leaves the option as it was.
    if (const char* timer = std::getenv("KERBSIDE_FRAME_TIMER");
        timer != nullptr && *timer == '1') {
        options_.frameTimer = true;
    }
    // This installs a pointer to a member, so the destructor has to take it out again.
    installInputState(&input_);
    // Hints name a physical key by what the player's layout prints on it.
    installKeyLabeler([](std::string_view physicalName) {
        // The name goes to a scancode (a position on the keyboard), then to the keycode the layout
        // puts there: "Q" gives "A" on a French AZERTY keyboard. An unknown name ends as an empty
        // label. The std::string supplies the terminating zero that a string_view may lack.
        const SDL_Scancode code = SDL_GetScancodeFromName(std::string(physicalName).c_str());
        const SDL_Keycode key = SDL_GetKeyFromScancode(code);
        const char* name = key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : "";
        return std::string(name != nullptr ? name : "");
    });
    const std::filesystem::path dataDirectory =
        options_.dataDirectory ? *options_.dataDirectory : defaultDataDirectory();
    prefs_ = std::make_unique<SqlitePrefs>(dataDirectory);
    sound_ = std::make_unique<MixerSoundService>(options_.contentDirectory);
    // The engine plays through this wrapper, while the loop pauses and updates sound_ itself.
    gain_ = std::make_unique<desktop::OutputGainSound>(*sound_);
    ads_ = std::make_unique<SimulatedAdService>(*prefs_, settings_.ads);
    app_ = std::make_unique<DesktopApplication>(settings_.applicationId);
    // The sink is called at once with the stored volume, so gain_ must exist by now.
    app_->setVolumeSink([this](float gain) { gain_->setOutputGain(gain); });
    DisplaySettings display;
    display.fullscreen = settings_.fullscreen;
    // No window exists yet; this stores the settings for run() to read.
    app_->applyDisplay(display);

    // These are borrowed pointers; the unique_ptr members keep the ownership.
    Services services;
    services.prefs = prefs_.get();
    services.sound = gain_.get();
    services.ads = ads_.get();
    services.app = app_.get();
    // A seed of 0 counts as given; a random one is drawn when the option is unset.
    services.seed = options_.seed ? *options_.seed : freshSeed();
    services.dataDirectory = dataDirectory;
    engine_ = std::make_unique<Engine>(services);
    engine_->setContentDirectory(options_.contentDirectory);
    engine_->settings() = settings_;
    registerDesktopTypes(engine_->types());
}

// The engine goes first: its objects' onDestroy may still call the services.
DesktopRuntime::~DesktopRuntime() {
    engine_.reset();
    installInputState(nullptr);
    installKeyLabeler(nullptr);
}

// --- The loop ---------------------------------------------------------------------------

struct DesktopRuntime::Loop {
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    // Members are destroyed in reverse order, so the window outlives the renderer, the software
    // drawing and the frame that use it. Keep it declared first.
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    // The renderer SDL gives the window: accelerated, or a software one that
    // SDL_RENDER_DRIVER asks for (drawn through a texture); else the window gets none, and
    // the frame goes straight into its surface.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<desktop::SoftwareWindow> software;
    std::unique_ptr<desktop::FrameRenderer> frame;
    std::unique_ptr<desktop::InputRouter> router;
    // Updated after each tick and read when the frame is drawn, so it has to live as long as the
    // loop.
    desktop::PoseInterpolator poses;
    // Real pixels, which can outnumber the window's own units on a high-density display. Zero
    // until the first measure().
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::function<void(int, int)> sizeListener;
    bool fullscreen = false;
    DisplaySettings applied;  // the settings the window was last given
    bool minimised = false;
    bool focused = true;
    // When the player last resized the window by hand, while the new size waits to settle.
    std::optional<Uint64> resizedAt;

    // The player pressed the fullscreen key: the window switches and the game hears of it.
    void toggleFullscreenForPlayer(DesktopApplication& app) {
        // The switch can fail and leave fullscreen unchanged, so the settings below take the
        // flag's actual value rather than the one wished for.
        setFullscreen(!fullscreen);
        DisplaySettings now = app.display();
        now.fullscreen = fullscreen;
        // Recorded before the app hears of it: if the same settings come back through the sink,
        // applyDisplay() finds nothing to change.
        applied = now;
        app.playerChangedDisplay(now);
    }

    // A window resized by hand is remembered once it has kept its size for a moment (a drag
    // sends a stream of sizes), and only as a plain window: not fullscreen, maximised or
    // minimised.
    void rememberSettledSize(DesktopApplication& app) {
        // Each new size event moves resizedAt forward, so the wait starts again until the sizes
        // stop coming.
        if (!resizedAt || SDL_GetTicks64() - *resizedAt < kResizeSettleMs) {
            return;
        }
        // Cleared before the checks, so a size that is turned down below is not looked at again on
        // every pass.
        resizedAt.reset();
        const Uint32 flags = SDL_GetWindowFlags(window.get());
        if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
            return;
        }
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        DisplaySettings now = app.display();
        // A size set from the settings raises the same event as a drag; it matches what the app
        // already holds and is not reported back.
        if (w <= 0 || h <= 0 || (w == now.windowWidth && h == now.windowHeight)) {
            return;
        }
        now.windowWidth = w;
        now.windowHeight = h;
        applied = now;
        app.playerChangedDisplay(now);
    }

    void measure() {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        const int oldWidth = pixelWidth;
        const int oldHeight = pixelHeight;
        if (software) {
            // Without a size from the software window, the window's own units stand in for pixels,
            // which makes the scale below 1.
            if (!software->pixelSize(pixelWidth, pixelHeight)) {
                SDL_GetWindowSize(window.get(), &pixelWidth, &pixelHeight);
            }
        } else {
            SDL_GetRendererOutputSize(renderer.get(), &pixelWidth, &pixelHeight);
        }
        // The scale turns window units into pixels: a window 1280 units wide with 2560 pixels
        // gives 2. The check on w avoids a division by zero.
        router->setWindow(pixelWidth, pixelHeight,
                          w > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(w) : 1.0f);
        // The stored size starts at 0 by 0, so the first measure() also tells the listener the
        // opening size.
        if ((pixelWidth != oldWidth || pixelHeight != oldHeight) && sizeListener) {
            sizeListener(pixelWidth, pixelHeight);
        }
    }

    void setFullscreen(bool on) {
        // The desktop variant keeps the screen's current resolution and stretches the window over
        // it. On failure the flag keeps its old value and still matches the window.
        if (SDL_SetWindowFullscreen(window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            log::warning(std::string("could not switch fullscreen: ") + SDL_GetError());
            return;
        }
        fullscreen = on;
    }

    // Only what changed since the last settings is applied, so that a window the player
    // resized by hand keeps its size when another setting changes.
    void applyDisplay(const DisplaySettings& display) {
        if (display.fullscreen != applied.fullscreen) {
            setFullscreen(display.fullscreen);
        }
        // Software drawing has no window renderer to switch, so there a vsync change is just
        // recorded.
        if (display.vsync != applied.vsync && renderer &&
            SDL_RenderSetVSync(renderer.get(), display.vsync ? 1 : 0) != 0) {
            log::warning(std::string("could not switch vsync: ") + SDL_GetError());
        }
        // The minimum is applied to the window alone. applied keeps the size as it was asked for,
        // so the same small size is not sent again with the next change.
        if (display.windowWidth != applied.windowWidth ||
            display.windowHeight != applied.windowHeight) {
            SDL_SetWindowSize(window.get(), std::max(display.windowWidth, kMinimumWindowWidth),
                              std::max(display.windowHeight, kMinimumWindowHeight));
        }
        applied = display;
    }

    void draw(Engine& engine, SimulatedAdService& ads) {
        // Measured for each frame, so that layout, pointer and drawing below all work with one
        // size.
        measure();
        desktop::FrameInput input;
        input.width = pixelWidth;
        input.height = pixelHeight;
        input.poses = &poses;
        // The frame input points at this list, so it must stay alive until render() returns.
        const auto nodes = ui::layoutUi(engine, pixelWidth, pixelHeight);
        // The focus follows the screens the frame just changed, before they are drawn.
        engine.uiFocus().refresh(nodes);
        input.ui = router->uiInteraction(nodes, &ads);
        input.ads = router->adPointer(&ads);
        input.adOverlays = &ads;
        input.uiNodes = &nodes;
        frame->render(engine, input);
    }
};

int DesktopRuntime::run() {
    if (!sdl_.ok) {
        return 1;
    }
    Loop loop;
    // The command line wins over what the game saved, for this run only.
    DisplaySettings display = app_->display();
    // This is a copy: an option that was given replaces the stored value, and an unset one leaves
    // it alone.
    display.fullscreen = options_.fullscreen.value_or(display.fullscreen);
    display.windowWidth = options_.width.value_or(display.windowWidth);
    display.windowHeight = options_.height.value_or(display.windowHeight);
    const bool fullscreen = display.fullscreen;
    loop.window.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED,
                                       std::max(display.windowWidth, kMinimumWindowWidth),
                                       std::max(display.windowHeight, kMinimumWindowHeight),
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!loop.window) {
        log::error(std::string("the window could not be opened: ") + SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(loop.window.get(), kMinimumWindowWidth, kMinimumWindowHeight);
    if (!options_.iconFile.empty()) {
        desktop::setWindowIcon(loop.window.get(), options_.iconFile);
    }
    // With index -1 SDL takes the first driver that supports the flags. Vsync is asked for here,
    // and later changes go through applyDisplay().
    loop.renderer.reset(
        SDL_CreateRenderer(loop.window.get(), -1,
                           SDL_RENDERER_ACCELERATED |
                               (display.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0})));
    if (loop.renderer) {
        loop.frame = std::make_unique<desktop::FrameRenderer>(loop.renderer.get());
    } else {
        log::warning(std::string("no accelerated renderer (") + SDL_GetError() +
                     "); drawing in software");
        loop.software = std::make_unique<desktop::SoftwareWindow>(loop.window.get());
        if (!loop.software->ok()) {
            log::error(std::string("no software drawing for the window could be set up: ") +
                       SDL_GetError());
            return 1;
        }
        // The window is passed as well, so that present() updates its surface instead of
        // presenting the renderer.
        loop.frame =
            std::make_unique<desktop::FrameRenderer>(loop.software->renderer(), loop.window.get());
    }
    // measure() uses the router without a check, so it has to exist before the first call. The
    // listener is set before that call too, or it would miss the opening size.
    loop.router = std::make_unique<desktop::InputRouter>(input_, ads_.get());
    loop.sizeListener = windowSize_;
    loop.router->openSensors();
    // Done before measure(), so that the first size is read after the switch.
    if (fullscreen) {
        loop.setFullscreen(true);
    }
    loop.measure();
    loop.applied = display;
    // The app takes this run's settings before the sink is installed, as the window has been given
    // them already.
    app_->applyDisplay(display);
    app_->setDisplaySink([&loop](const DisplaySettings& next) { loop.applyDisplay(next); });
    // The loop ends with run(); later changes only wait in app().display() for a next run.
    struct SinkReset {
        // Declared after loop and therefore destroyed before it, on the early return below as
        // well, so the sink cannot be called with a reference to a dead Loop.
        DesktopApplication& app;
        ~SinkReset() { app.setDisplaySink({}); }
    } sinkReset{*app_};

    const std::string first =
        options_.startScene.empty() ? engine_->scenes().firstScene() : options_.startScene;
    // An empty name is caught first, so loadSceneNow() is not asked for it and the log can tell
    // the two failures apart.
    if (first.empty() || !engine_->loadSceneNow(first)) {
        log::error(first.empty() ? std::string("no scene is registered to start in")
                                 : "the first scene '" + first + "' could not be loaded");
        return 1;
    }

    // A display that does not wait for vsync would spin; pace frames at its rate instead.
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it does not know it; then 60 is assumed, a period of about 16.7
    // ms.
    const int refresh =
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(loop.window.get()), &mode) == 0 &&
                mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    const double period = 1.0 / refresh;
    FrameTimer timer(options_.frameTimer);
    // Taken after the scene has loaded, so the loading time is not part of the first tick.
    Uint64 last = SDL_GetPerformanceCounter();
    bool suspended = false;
    // Counts presented frames of play; passes spent suspended do not use up the frame limit.
    std::uint64_t played = 0;

    // A limit of 0 ends the loop before its first frame.
    while (!app_->quitRequested() && !(options_.frameLimit && played >= *options_.frameLimit)) {
        SDL_Event e;
        bool quit = false;
        bool exposed = false;
        // The queue is emptied before the tick, so one frame sees all the input that has arrived.
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT) {
                // The remaining events are still handled; the loop ends after the queue is empty,
                // before another tick.
                quit = true;
            } else if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        loop.minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        loop.minimised = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        loop.focused = false;
                        // The release of a key held now would go to another window, so everything
                        // is let go here or it would stay pressed.
                        loop.router->releaseAll();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        loop.focused = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // Acted on only while suspended, since a running game draws a new frame
                        // anyway.
                        exposed = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        loop.resizedAt = SDL_GetTicks64();
                        loop.frame->windowChanged();
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        loop.frame->windowChanged();
                        break;
                    default:
                        break;
                }
                // Window events reach the router even while suspended, unlike the other input
                // below.
                loop.router->handle(e, *engine_);
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                // Key repeat is ignored, or holding F11 would flip the window back and forth. The
                // press works while suspended too and is not passed to the router.
                if (e.key.repeat == 0) {
                    loop.toggleFullscreenForPlayer(*app_);
                }
            } else if (!suspended) {
                // Input that arrives while the game is away, such as from a controller, is dropped
                // here.
                loop.router->handle(e, *engine_);
            }
        }
        if (quit) {
            break;
        }
        loop.rememberSettledSize(*app_);

        const bool away = loop.minimised || !loop.focused;
        // Acts on the change alone, so the sound is paused or resumed once per switch.
        if (away != suspended) {
            suspended = away;
            sound_->pause(suspended);
            if (!suspended) {
                last = SDL_GetPerformanceCounter();  // the time away is not played
            }
        }
        if (suspended) {
            // A window without focus may still be visible, so an uncovered one is painted again
            // without a tick.
            if (exposed && !loop.minimised) {
                loop.draw(*engine_, *ads_);
                loop.frame->present();
            }
            // With a null event SDL leaves what arrives in the queue for the next poll. The wait
            // keeps a suspended game from spinning and lasts at most 100 ms.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }

        const Uint64 start = SDL_GetPerformanceCounter();
        // Measured from start to start, so it includes the previous frame's present and delay.
        const double dt = seconds(start - last);
        last = start;
        ads_->update();
        engine_->tick(static_cast<float>(dt));
        sound_->update();
        // Has to follow the tick and come before draw(), which reads these poses.
        loop.poses.afterFrame(*engine_);
        if (app_->quitRequested()) {
            break;
        }
        loop.draw(*engine_, *ads_);
        if (options_.frameTimer && loop.renderer) {
            // Renderers queue their commands; flushing makes the timer include the drawing.
            SDL_RenderFlush(loop.renderer.get());
        }
        // Read before present(), which can block for vsync; that wait would otherwise count as
        // frame cost.
        const Uint64 drawn = SDL_GetPerformanceCounter();
        timer.add(seconds(drawn - start), seconds(drawn));
        loop.frame->present();
        ++played;

        const double spent = seconds(SDL_GetPerformanceCounter() - start);
        // If present() waited for the display, spent is close to the period and no delay is added.
        // At 60 Hz a pass of 5 ms sleeps 11 ms (11.67 cut to whole milliseconds), while one of 15
        // ms is within the 2 ms margin and does not sleep.
        if (spent < period - 0.002) {
            SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
        }
    }
    return 0;
}

}  // namespace platform
