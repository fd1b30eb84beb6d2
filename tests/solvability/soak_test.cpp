// Random play never breaks the game: a seeded monkey plays level after level of the real
// content headless, from the boot screen on: a thousand levels in eight runs of their own seed,
// side by side under ctest (KERBSIDE_SOAK_LEVELS sets another total). It taps
// whatever control a player could reach on the 1280 x 720 screen (start, gears, engine, pause,
// resume, restart, home, next, collect, watch replay, the menu and the garage), holds random
// throttle, brake, steering and handbrake, answers ad requests at random and now and then lets the
// autopilot win a level. While a replay is watched it taps only the viewer's controls, Back among
// them. It drives its frames as the runtimes do (Engine::tick), so the viewer runs as it does for
// a player. After every frame the saved keys must be within their ranges and the driving scene
// sane; Back from a replay must show the screen the replay was opened from.
// The sanitizer build runs it under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
//
// The saved keys and their ranges (levels, cars and level sets counted in the content):
//   FirstRun, FirstAdsRun, ReviewIsGiven        int 0 or 1
//   PersonalisedAds                             int 0 or 1
//   GameController                              int 0..2 (buttons, tilt, wheel)
//   LastCarSelectedIndex                        int 0..cars-1
//   LastLevelSelectedIndex, LevelCompletedByPlayer  int 0..levels-1
//   LastLevelSetSelectedIndex                   int 0..level sets-1
//   GameCash                                    int, never negative
//   CarBuyStatus<car>                           int 0 or 1, car 0..cars-1
//   GlobalVolume, GlobalSoundsVolume, GlobalUISoundsVolume, GlobalMusicVolume  float 0..1
//   CarSpeed, CarBrake, CarMaxSpeed, CarFuelCapacity  float 0..10 (the garage's ratings)
//   LevelStars<level>                           int 0..3, level 0..levels-1
//   LevelBestTime<level>                        float above 0, level 0..levels-1
// and no other key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameContent.h"
#include "data/CatalogueHolders.h"
#include "data/GameKeys.h"
#include "driving/AttemptRecorder.h"
#include "driving/GameManager.h"
#include "driving/ReplayViewer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/Prefs.h"
#include "platform/core/RecordingServices.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleController.h"

namespace {

using kerbside::activeScreen;

// Levels started over all runs, unless KERBSIDE_SOAK_LEVELS says otherwise: enough to
// reach the rare paths, few enough that every build's test command plays them.
constexpr int kLevels = 1000;
constexpr int kRuns = 8;
constexpr std::uint64_t kSeed = 0x6d6f6e6b6579;  // "monkey"; run k plays with kSeed + k

// This run's share of the levels (the first runs take the remainder).
int levelsOfRun(int run) {
    int total = kLevels;
    if (const char* text = std::getenv("KERBSIDE_SOAK_LEVELS")) {
        char* end = nullptr;
        const long asked = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && asked > 0 && asked <= 10'000'000) {
            total = static_cast<int>(asked);
        }
    }
    return total / kRuns + (run < total % kRuns ? 1 : 0);
}
// A level takes a few dozen frames of random play, or a few hundred when the autopilot
// drives it, and at most three loads; this many frames without a new level means the
// monkey is stuck somewhere with nothing that leads on.
constexpr int kFramesPerLevelLimit = 5000;
// Game seconds the autopilot gets before the taps take over: well above the time the
// slowest level needs (docs/levels.md).
constexpr double kAutopilotLimit = 100.0;

int catalogueSize(const char* name) {
    std::ifstream in(std::string(KERBSIDE_CONTENT_DIR) + "/catalogues/" + name + ".json");
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.contains("entries") && doc["entries"].is_array()
               ? static_cast<int>(doc["entries"].size())
               : 0;
}

struct KeyRange {
    bool isFloat;
    double min;
    double max;
};

/// What is wrong with the saved keys, or "" when every key is known and within its range.
std::string checkSavedKeys(const platform::Prefs& prefs, int levels, int cars, int levelSets) {
    const double intMax = std::numeric_limits<std::int32_t>::max();
    std::map<std::string, KeyRange, std::less<>> ranges = {
        {GameKeys::FirstRun, {false, 0, 1}},
        {GameKeys::FirstAdsRun, {false, 0, 1}},
        {GameKeys::PersonalisedAds, {false, 0, 1}},
        {GameKeys::ReviewIsGiven, {false, 0, 1}},
        {GameKeys::GameController, {false, 0, 2}},
        {GameKeys::ParkingAids, {false, 0, 1}},
        {GameKeys::ShowGhosts, {false, 0, 1}},
        {GameKeys::Fullscreen, {false, 0, 1}},
        {GameKeys::Vsync, {false, 0, 1}},
        {GameKeys::WindowWidth, {false, 1280, 2560}},
        {GameKeys::WindowHeight, {false, 720, 1440}},
        {GameKeys::UiScale, {true, 1, 1.5}},
        {GameKeys::Language, {false, 0, 2}},
        {GameKeys::LastCarSelectedIndex, {false, 0, cars - 1.0}},
        {GameKeys::LastLevelSelectedIndex, {false, 0, levels - 1.0}},
        {GameKeys::LevelCompletedByPlayer, {false, 0, levels - 1.0}},
        {GameKeys::LastLevelSetSelectedIndex, {false, 0, levelSets - 1.0}},
        {GameKeys::GameCash, {false, 0, intMax}},
        {GameKeys::GlobalVolume, {true, 0, 1}},
        {GameKeys::GlobalSoundsVolume, {true, 0, 1}},
        {GameKeys::GlobalUISoundsVolume, {true, 0, 1}},
        {GameKeys::GlobalMusicVolume, {true, 0, 1}},
        {GameKeys::CarSpeed, {true, 0, 10}},
        {GameKeys::CarBrake, {true, 0, 10}},
        {GameKeys::CarMaxSpeed, {true, 0, 10}},
        {GameKeys::CarFuelCapacity, {true, 0, 10}},
    };
    for (int car = 0; car < cars; ++car) {
        ranges[GameKeys::CarBuyStatusKey(car)] = {false, 0, 1};
    }
    for (int level = 0; level < levels; ++level) {
        ranges[GameKeys::LevelStarsKey(level)] = {false, 0, 3};
        ranges[GameKeys::LevelBestTimeKey(level)] = {true, 1e-3, std::numeric_limits<float>::max()};
    }
    for (const platform::PrefEntry& entry : prefs.all()) {
        const auto range = ranges.find(entry.key);
        if (range == ranges.end()) {
            return "an unknown saved key \"" + entry.key + "\"";
        }
        const bool isFloat = std::holds_alternative<float>(entry.value);
        if (isFloat != range->second.isFloat) {
            return entry.key + " is saved as " + (isFloat ? "a float" : "an integer");
        }
        const double value = isFloat ? static_cast<double>(std::get<float>(entry.value))
                                     : static_cast<double>(std::get<std::int32_t>(entry.value));
        if (!(value >= range->second.min && value <= range->second.max)) {
            std::ostringstream why;
            why << entry.key << " is " << value << ", outside " << range->second.min << ".."
                << range->second.max;
            return why.str();
        }
    }
    return "";
}

bool finite(platform::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool watchingReplay(const ReplayViewer* viewer) {
    return viewer != nullptr && viewer->watching;
}

/// What is wrong with the driving scene now, or "".
std::string checkDrivingScene(platform::Engine& engine, const GameManager& manager,
                              const ReplayViewer* viewer) {
    if (watchingReplay(viewer)) {
        // The replay hides the game's screens and shows its bar instead.
        for (const platform::GameObject* screen : manager.AllUiScreens) {
            if (screen != nullptr && screen->activeSelf()) {
                return "the screen " + screen->name() + " shows over the replay";
            }
        }
        if (viewer->bar == nullptr || !viewer->bar->activeSelf()) {
            return "the replay bar is hidden while a replay is watched";
        }
        if (!(viewer->position >= 0.0f && viewer->position <= viewer->duration)) {
            return "the replay is at " + std::to_string(viewer->position) + " s of " +
                   std::to_string(viewer->duration);
        }
    } else if (engine.pendingLoad() == nullptr && activeScreen(manager).empty()) {
        return "the driving scene shows no screen, or several at once";
    }
    if (engine.timeScale() != 0.0f && engine.timeScale() != 1.0f) {
        return "the time scale is " + std::to_string(engine.timeScale());
    }
    if (!(manager.playerLife <= 1.0f)) {
        return "the player's life is " + std::to_string(manager.playerLife);
    }
    if (const platform::VehicleController* car = manager.car()) {
        if (!(car->fuelTank >= 0.0f)) {
            return "the tank holds " + std::to_string(car->fuelTank);
        }
        if (!finite(car->gameObject().position()) || !finite(car->rigidBody()->velocity())) {
            return "the car's pose or velocity is not a number";
        }
    }
    return "";
}

/// The controls a player's tap could reach now: interactable, active, and the top-most
/// thing under their own centre on the reference screen.
std::vector<platform::ui::ControlRef> reachableControls(const platform::Engine& engine) {
    const std::vector<platform::ui::UiNode> nodes = platform::ui::layoutUi(engine, 1280, 720);
    std::vector<platform::ui::ControlRef> out;
    for (const platform::ui::UiNode& node : nodes) {
        if (!platform::ui::isInteractable(node)) {
            continue;
        }
        const platform::ui::ControlRef own{node.button, node.toggle};
        const platform::ui::ControlRef hit =
            platform::ui::controlAt(nodes, node.bounds.centerX(), node.bounds.centerY());
        if (hit == own) {
            out.push_back(own);
        }
    }
    return out;
}

const std::vector<platform::Binding>& bindingsOf(const platform::ui::ControlRef& c) {
    return c.button != nullptr ? c.button->bindings : c.toggle->bindings;
}

bool boundTo(const platform::ui::ControlRef& c, const std::vector<std::string>& operations) {
    return std::any_of(
        bindingsOf(c).begin(), bindingsOf(c).end(), [&operations](const platform::Binding& b) {
            return std::find(operations.begin(), operations.end(), b.operation) != operations.end();
        });
}

struct Tally {
    int levels = 0;
    int wins = 0;
    int losses = 0;
    int presses = 0;
    int autopilotLevels = 0;
    std::map<std::string, int> operations;
};

class Monkey {
  public:
    Monkey(platform::HeadlessRuntime& runtime, std::uint64_t seed)
        : runtime_(runtime), rng_(seed) {}

    /// Plays until `levels` level starts or until something is wrong; "" when all went well.
    std::string play(int levels, Tally& tally) {
        platform::Engine& engine = runtime_.engine();
        const int levelCount = catalogueSize("levels");
        const int carCount = catalogueSize("cars");
        if (levelCount == 0 || carCount == 0) {
            return "the levels or cars catalogue is empty";
        }
        routes_ = kerbside::readLevelRoutes(KERBSIDE_CONTENT_DIR);
        if (!engine.loadSceneNow(engine.scenes().firstScene())) {
            return "the first scene does not load";
        }
        int levelSets = levelCount;  // until the garage says how many sets it shows
        std::uint64_t lastManager = 0;
        long frames = 0;
        long levelStartFrame = 0;
        GameManager* manager = nullptr;
        ReplayViewer* viewer = nullptr;
        // The screen "Watch replay" was tapped on and the attempt's outcome, while watching.
        std::string replayFrom;
        std::string replayOutcome;
        while (tally.levels < levels) {
            if (++frames - levelStartFrame > kFramesPerLevelLimit) {
                return "stuck for " + std::to_string(kFramesPerLevelLimit) +
                       " frames after level start " + std::to_string(tally.levels) + ", in scene " +
                       engine.activeSceneName() + where(manager) + controlsNow(engine);
            }
            if (manager != nullptr && manager->gameObject().id() != lastManager) {
                lastManager = manager->gameObject().id();
                // The viewer loads the level again for each seek and for Back: the same level
                // start, which is not the autopilot's to drive.
                if (!manager->isReplay()) {
                    levelStartFrame = frames;
                    ++tally.levels;
                    beginLevel(tally);
                }
            }
            if (AllLevelSet::instance != nullptr && !AllLevelSet::instance->allSetInfo.empty()) {
                levelSets = static_cast<int>(AllLevelSet::instance->allSetInfo.size());
            }
            const bool watchingBefore = watchingReplay(viewer);
            // The screen and outcome "Watch replay" may be tapped on (read before the
            // viewer's frame replaces the scene).
            const std::string screenBefore = manager != nullptr ? activeScreen(*manager) : "";
            const AttemptRecorder* recorderBefore = manager != nullptr && !watchingBefore
                                                        ? engine.findObjectOfType<AttemptRecorder>()
                                                        : nullptr;
            const std::string outcomeBefore =
                recorderBefore != nullptr ? recorderBefore->outcome : "";
            if (watchingBefore) {
                actInReplay(tally);
            } else if (manager != nullptr) {
                actInDrivingScene(*manager, tally);
            } else {
                actInMenus(engine, tally);
            }
            maybeAnswerAds();
            engine.tick(autopilot_ ? kerbside::PlayOptions{}.frameSeconds : frameSeconds());
            runtime_.calls().clear();  // the record would grow for the whole run otherwise

            // The driving scene's controller, once its scene is the one running.
            manager =
                engine.pendingLoad() == nullptr ? engine.findObjectOfType<GameManager>() : nullptr;
            viewer = manager != nullptr ? engine.findObjectOfType<ReplayViewer>() : nullptr;
            if (!watchingBefore && watchingReplay(viewer)) {
                replayFrom = screenBefore;
                replayOutcome = outcomeBefore;
            } else if (watchingBefore && !watchingReplay(viewer) && manager != nullptr) {
                if (const std::string back =
                        checkBackFromReplay(engine, *manager, replayFrom, replayOutcome);
                    !back.empty()) {
                    return "after " + std::to_string(frames) + " frames: " + back + where(manager);
                }
            }
            if (const std::string keys =
                    checkSavedKeys(runtime_.prefs(), levelCount, carCount, levelSets);
                !keys.empty()) {
                return "after " + std::to_string(frames) + " frames: " + keys + where(manager);
            }
            if (manager != nullptr) {
                if (const std::string scene = checkDrivingScene(engine, *manager, viewer);
                    !scene.empty()) {
                    return "after " + std::to_string(frames) + " frames: " + scene + where(manager);
                }
            }
        }
        return "";
    }

  private:
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng_)];
    }

    // The controls a tap could reach now, for a message.
    static std::string controlsNow(const platform::Engine& engine) {
        std::string list;
        for (const auto& c : reachableControls(engine)) {
            const platform::Component* component =
                c.button != nullptr ? static_cast<const platform::Component*>(c.button) : c.toggle;
            list += (list.empty() ? "" : ", ") + component->gameObject().path();
        }
        return "; reachable controls: " + (list.empty() ? std::string("none") : list);
    }

    static std::string where(const GameManager* manager) {
        return manager != nullptr ? ", screen " + activeScreen(*manager) : std::string();
    }

    // Mostly large frames, which the game allows (up to a quarter second), to get through
    // many levels; now and then the game's own frame rate.
    float frameSeconds() { return chance(0.2f) ? 1.0f / 60.0f : 0.25f; }

    void beginLevel(Tally& tally) {
        autopilot_.reset();
        // A player gives a level a few seconds of driving about, then pauses and leaves.
        framesToPlay_ = std::uniform_int_distribution<int>(4, 40)(rng_);
        // The level the controller opens when it starts (the saved keys are checked to be
        // within the catalogue every frame).
        const int level = runtime_.prefs().getInt(GameKeys::LastLevelSelectedIndex, 0);
        // The first level and every tenth after it are played to a win, so progress,
        // rewards, the completed screen and its replay get their share of random taps too
        // (a count rather than a chance: a run's few wins must not hang on its luck).
        if (tally.levels % 10 == 1 && level >= 0 && level < static_cast<int>(routes_.size()) &&
            routes_[static_cast<std::size_t>(level)].problem.empty()) {
            autopilot_.emplace(routes_[static_cast<std::size_t>(level)]);
            ++tally.autopilotLevels;
        }
    }

    // The controls to pick a tap from: now and then only those whose operations this run has
    // not tapped yet, when there are any, so that the rare screens' controls (the completed
    // screen's replay, reached a few times a run) get their taps whatever the content makes
    // of the random sequence before them.
    std::vector<platform::ui::ControlRef> untappedNowAndThen(
        const std::vector<platform::ui::ControlRef>& controls, const Tally& tally) {
        if (!chance(0.25f)) {
            return controls;
        }
        std::vector<platform::ui::ControlRef> untapped;
        for (const auto& c : controls) {
            for (const platform::Binding& b : bindingsOf(c)) {
                const auto seen = tally.operations.find(b.type + "." + b.operation);
                if (seen == tally.operations.end() || seen->second == 0) {
                    untapped.push_back(c);
                    break;
                }
            }
        }
        return untapped.empty() ? controls : untapped;
    }

    void press(const platform::ui::ControlRef& control, Tally& tally) {
        for (const platform::Binding& b : bindingsOf(control)) {
            ++tally.operations[b.type + "." + b.operation];
        }
        ++tally.presses;
        control.activate();
    }

    void actInDrivingScene(GameManager& manager, Tally& tally) {
        const std::string screen = activeScreen(manager);
        platform::VehicleController* car = manager.car();
        if (autopilot_ && car != nullptr) {
            if (screen == "StartScreen" || screen.empty()) {
                if (screen == "StartScreen") {
                    // The autopilot steers through the held input, which the tilt mode's
                    // steering would outvote: a player letting it drive picks the buttons.
                    manager.ChangeGameController(0);
                    manager.StartGame();
                    manager.StartEngine();
                    autopilotSince_ = runtime_.engine().time();
                }
                return;
            }
            if (screen == "GamePlayScreen" &&
                runtime_.engine().time() - autopilotSince_ < kAutopilotLimit) {
                autopilot_->drive(*car);
                return;
            }
            // Won, lost or out of time: the taps take over from here.
            tally.wins += screen == "CompleteScreen" ? 1 : 0;
            tally.losses += screen == "FailScreen" ? 1 : 0;
            autopilot_.reset();
        }
        if (car != nullptr && chance(0.25f)) {
            platform::VehicleInput input;
            input.throttle = chance(0.7f) ? uniform(0.0f, 1.0f) : 0.0f;
            input.brake = chance(0.2f) ? uniform(0.0f, 1.0f) : 0.0f;
            input.steer = uniform(-1.0f, 1.0f);
            input.handbrake = chance(0.1f);
            car->setHeldInput(input);
        }
        // A tap now and then: more often where the screen waits for one; and once the
        // level has had its share of driving, the pause button.
        const bool driving = screen == "GamePlayScreen";
        const bool enough = driving && --framesToPlay_ < 0;
        if (enough || chance(driving ? 0.08f : 0.4f)) {
            const auto controls = reachableControls(runtime_.engine());
            std::vector<platform::ui::ControlRef> pause;
            for (const auto& c : controls) {
                if (enough && boundTo(c, {"PauseGame"})) {
                    pause.push_back(c);
                }
            }
            if (!pause.empty()) {
                press(pick(pause), tally);
            } else if (!controls.empty()) {
                press(pick(untappedNowAndThen(controls, tally)), tally);
            }
        }
    }

    // A player watching a replay can only use its bar: play/pause, the speeds, the scrub
    // bar and, now and then, Back to the outcome screen.
    void actInReplay(Tally& tally) {
        if (!chance(0.4f)) {
            return;
        }
        std::vector<platform::ui::ControlRef> controls;
        std::vector<platform::ui::ControlRef> back;
        for (const auto& c : reachableControls(runtime_.engine())) {
            for (const platform::Binding& b : bindingsOf(c)) {
                if (b.type == "ReplayViewer") {
                    controls.push_back(c);
                    if (b.operation == "Back") {
                        back.push_back(c);
                    }
                    break;
                }
            }
        }
        if (!back.empty() && chance(0.2f)) {
            press(pick(back), tally);
        } else if (!controls.empty()) {
            press(pick(controls), tally);
        }
    }

    // Back from a replay shows the screen it was opened from, over the attempt run again to
    // the same outcome.
    static std::string checkBackFromReplay(platform::Engine& engine, const GameManager& manager,
                                           const std::string& from, const std::string& outcome) {
        if (activeScreen(manager) != from) {
            return "Back from the replay shows \"" + activeScreen(manager) + "\", not \"" + from +
                   "\"";
        }
        const AttemptRecorder* recorder = engine.findObjectOfType<AttemptRecorder>();
        if (recorder == nullptr || recorder->outcome != outcome) {
            return "the replayed attempt ended \"" +
                   (recorder != nullptr ? recorder->outcome : std::string("unrecorded")) +
                   "\", the attempt \"" + outcome + "\"";
        }
        return "";
    }

    void actInMenus(platform::Engine& engine, Tally& tally) {
        if (!chance(0.3f)) {
            return;
        }
        const auto controls = reachableControls(engine);
        if (controls.empty()) {
            return;
        }
        // Mostly the way back to a level, so the run plays levels rather than settings.
        static const std::vector<std::string> onwards = {
            "Accept", "Select_Vehicle", "Select_Car", "Select_Level_Index", "Close_Popup_Screen",
            "Back"};
        std::vector<platform::ui::ControlRef> forward;
        for (const auto& c : controls) {
            if (boundTo(c, onwards)) {
                forward.push_back(c);
            }
        }
        press(!forward.empty() && chance(0.8f) ? pick(forward) : pick(controls), tally);
    }

    // The simulated ad networks: ready or not at random, and a shown ad now and then
    // completes or is skipped, as players do.
    void maybeAnswerAds() {
        if (!chance(0.02f)) {
            return;
        }
        platform::RecordingAdService& ads = runtime_.ads();
        static const std::vector<std::string> networks = {"Audience Network", "EngineAds", "AdMob"};
        const std::string& network = pick(networks);
        ads.setInterstitialReady(network, chance(0.5f));
        ads.setRewardedReady(network, chance(0.5f));
        if (chance(0.5f)) {
            static const std::vector<platform::AdNotice> notices = {
                platform::AdNotice::InterstitialCompleted, platform::AdNotice::RewardedCompleted,
                platform::AdNotice::RewardedSkipped};
            ads.fire(pick(notices), network);
        }
    }

    platform::HeadlessRuntime& runtime_;
    std::mt19937_64 rng_;
    std::vector<kerbside::LevelRoute> routes_;
    std::optional<kerbside::Autopilot> autopilot_;
    int framesToPlay_ = 0;
    double autopilotSince_ = 0.0;
};

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomPlayOverManyLevelsKeepsTheGameAndItsSavedKeysSound) {
    const int run = GetParam();
    const std::uint64_t seed = kSeed + static_cast<std::uint64_t>(run);
    const int levels = levelsOfRun(run);
    if (levels == 0) {
        GTEST_SKIP() << "fewer levels asked for than there are runs";
    }
    std::vector<std::string> errors;
    platform::log::ScopedSink sink([&errors](platform::log::Level level, std::string_view message) {
        if (level == platform::log::Level::Error && errors.size() < 5) {
            errors.emplace_back(message);
        }
    });
    platform::HeadlessOptions options;
    options.seed = seed;
    platform::HeadlessRuntime runtime(options);
    kerbside::setupGame(runtime.engine(), KERBSIDE_CONTENT_DIR);

    Tally tally;
    Monkey monkey(runtime, seed);
    const std::string problem = monkey.play(levels, tally);
    EXPECT_EQ(problem, "") << "seed " << seed << ", level start " << tally.levels;
    std::string firstErrors;
    for (const std::string& e : errors) {
        firstErrors += "\n  " + e;
    }
    EXPECT_TRUE(errors.empty()) << "the game logged errors during random play:" << firstErrors;

    // The run did what it is for: many levels, and taps on the controls that end them (a
    // run asked for only a few levels may not get to every control).
    EXPECT_GE(tally.levels, levels);
    std::printf(
        "soak run %d: %d levels, %d presses, %d played by the autopilot (%d won, %d lost)\n", run,
        tally.levels, tally.presses, tally.autopilotLevels, tally.wins, tally.losses);
    if (levels < 50) {
        return;
    }
    for (const char* op :
         {"GameManager.StartGame", "GameManager.PauseGame", "GameManager.ResumeGame",
          "GameManager.RestartLevel", "GameManager.GoToHomeScreen", "GameManager.NextLevel",
          "ReplayViewer.WatchReplay", "ReplayViewer.Back"}) {
        EXPECT_GT(tally.operations[op], 0) << op << " was never tapped";
    }
    EXPECT_GT(tally.wins, 0) << "no level was won, so progress and rewards went untested";
}

INSTANTIATE_TEST_SUITE_P(Runs, Soak, ::testing::Range(0, kRuns));

}  // namespace
