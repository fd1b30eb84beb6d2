// Colour is never the only signal: the driving and level-selection screens, drawn by the
// desktop renderer and turned to grey, still show which gear is selected and which level is
// locked, in the standard and in the colour-blind-safe palette. Also the palette choice
// itself: saved, applied when a screen wakes, and drawn in other colours.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "app/DesktopAutomation.h"
#include "app/GameContent.h"
#include "data/GameKeys.h"
#include "platform/automation/AutomationSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Palette.h"
#include "platform/core/Prefs.h"
#include "platform/core/UiLayout.h"
#include "platform/desktop/Screenshot.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleAutomation.h"
#include "vehicle/VehicleControls.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace palette = platform::palette;

const fs::path kContent = KERBSIDE_CONTENT_DIR;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const std::string kGears = "/Canvas/GamePlayScreen/GearSelector/";
const std::string kLevels = "/Canvas/Level_Selection_Screen/Levels_Card/All_Game_Levels/";

// Two regions clearly apart in grey: their mean greys differ by 15 % of black to white.
constexpr double kClearMargin = 0.15;

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
    double grey() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// A rendered picture read back from its PNG, averaged over rectangles.
class Picture {
  public:
    explicit Picture(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded != nullptr) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool loaded() const { return surface_ != nullptr; }

    /// The mean colour inside `r`, 0..1 per channel.
    Rgb mean(const platform::ui::PixelRect& r) const {
        Rgb sum;
        int count = 0;
        const auto* pixels = static_cast<const Uint8*>(surface_->pixels);
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
                    continue;
                }
                const Uint8* p = pixels + y * surface_->pitch + x * 4;
                sum.r += p[0] / 255.0;
                sum.g += p[1] / 255.0;
                sum.b += p[2] / 255.0;
                ++count;
            }
        }
        if (count == 0) {
            return sum;
        }
        return {sum.r / count, sum.g / count, sum.b / count};
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// The shipped game on the headless backend with the automation driver; the palette goes
// back to standard afterwards, as it is one choice for the whole process.
class ColourSignals : public testing::TestWithParam<int> {
  protected:
    ColourSignals() {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("kerbside-colour-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(random()));
        fs::create_directories(folder_);
        relaunch();
    }
    ~ColourSignals() override {
        session_.reset();
        runtime_.reset();
        palette::setScheme(palette::Scheme::Standard);
        platform::setMobileControlMode(0);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    /// A fresh game process: nothing saved, nothing started.
    void relaunch() {
        session_.reset();
        runtime_.reset();
        platform::HeadlessOptions options;
        options.contentDirectory = kContent;
        runtime_ = std::make_unique<platform::HeadlessRuntime>(options);
        kerbside::setupGame(runtime_->engine(), kContent);
        session_ = std::make_unique<platform::AutomationSession>(*runtime_);
        platform::registerVehicleAutomation(*session_);
        kerbside::registerDesktopAutomation(*session_);
        platform::setMobileControlMode(0);
    }

    json ask(const json& request) {
        json answer = session_->handle(request);
        EXPECT_EQ(answer["ok"], true) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    void run(double seconds) { ask({{"op", "run"}, {"seconds", seconds}}); }
    void setInt(const char* key, int value) {
        ask({{"op", "prefs.set"}, {"key", key}, {"int", value}});
    }

    /// Renders the current frame and reads it back.
    std::unique_ptr<Picture> picture(const std::string& name) {
        const fs::path file = folder_ / (name + ".png");
        std::string error;
        EXPECT_TRUE(platform::renderScreenshot(runtime_->engine(), file, kWidth, kHeight, &error))
            << error;
        return std::make_unique<Picture>(file);
    }
    /// Where the object at `path` is laid out in the window.
    platform::ui::PixelRect bounds(const std::string& path) {
        const platform::GameObject* object = runtime_->engine().findByPath(path);
        EXPECT_NE(object, nullptr) << path;
        for (const auto& node : platform::ui::layoutUi(runtime_->engine(), kWidth, kHeight)) {
            if (node.object == object && object != nullptr) {
                return node.bounds;
            }
        }
        ADD_FAILURE() << path << " is not laid out";
        return {};
    }

    void openLevelSelection() {
        setInt("CarBuyStatus0", 1);
        setInt(GameKeys::LevelCompletedByPlayer, 2);  // levels 1-3 open, 4 on locked
        ask({{"op", "start"}, {"scene", "Cars"}});
        ask({{"op", "frames"}, {"count", 2}});
        ask({{"op", "press"}, {"target", "Cars.Select_Car"}});
        run(1.2);  // the garage camera has finished its glide
    }
    void driveInDrive() {
        setInt(GameKeys::LastLevelSelectedIndex, 0);
        setInt(GameKeys::LastCarSelectedIndex, 0);
        ask({{"op", "start"}, {"scene", "Speedway"}});
        ask({{"op", "frames"}, {"count", 2}});
        ask({{"op", "press"}, {"target", "GameManager.StartGame"}});
        ask({{"op", "press"}, {"target", "GameManager.StartEngine"}});
        run(1.0);
        ask({{"op", "gear"}, {"gear", "D"}});
        ask({{"op", "frames"}, {"count", 2}});
    }

  private:
    fs::path folder_;
    std::unique_ptr<platform::HeadlessRuntime> runtime_;
    std::unique_ptr<platform::AutomationSession> session_;
};

// The gear in force stands out from the two beside it in grey alone.
TEST_P(ColourSignals, SelectedGearDiffersFromItsNeighboursInGrey) {
    setInt(GameKeys::ColourBlindPalette, GetParam());
    driveInDrive();
    ASSERT_EQ(ask({{"op", "get"}, {"path", kGears + "Drive"}, {"prop", "selected"}})["value"],
              true);
    const auto shot = picture("driving");
    ASSERT_TRUE(shot->loaded());
    const double drive = shot->mean(bounds(kGears + "Drive")).grey();
    for (const char* neighbour : {"Neutral", "Reverse"}) {
        SCOPED_TRACE(neighbour);
        const double other = shot->mean(bounds(kGears + neighbour)).grey();
        EXPECT_GT(std::fabs(drive - other), kClearMargin) << "D " << drive << ", " << other;
    }
}

// A locked level stands out from the open level beside it, and looks like the locked one on
// its other side, in grey alone.
TEST_P(ColourSignals, LockedLevelDiffersFromAnOpenOneInGrey) {
    setInt(GameKeys::ColourBlindPalette, GetParam());
    openLevelSelection();
    const auto shot = picture("levels");
    ASSERT_TRUE(shot->loaded());
    // All three in the first set, the one the selection opens on.
    const double open = shot->mean(bounds(kLevels + "Level_03")).grey();
    const double locked = shot->mean(bounds(kLevels + "Level_04")).grey();
    const double alsoLocked = shot->mean(bounds(kLevels + "Level_05")).grey();
    EXPECT_GT(std::fabs(open - locked), kClearMargin) << "open " << open << ", locked " << locked;
    EXPECT_LT(std::fabs(locked - alsoLocked), kClearMargin);
}

INSTANTIATE_TEST_SUITE_P(Palettes, ColourSignals, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& param) {
                             return param.param != 0 ? "ColourBlindSafe" : "Standard";
                         });

// The safe palette is a palette, not a filter: an open level tile (the standard blue) is
// drawn in another colour, while the locked tile's plain surface colour stays as it is.
TEST_F(ColourSignals, TheSafePaletteRecoloursWhatCarriesMeaningOnly) {
    openLevelSelection();
    const auto standard = picture("standard");
    relaunch();
    setInt(GameKeys::ColourBlindPalette, 1);
    openLevelSelection();
    EXPECT_EQ(palette::scheme(), palette::Scheme::ColourBlindSafe);
    const auto safe = picture("safe");
    ASSERT_TRUE(standard->loaded() && safe->loaded());
    auto distance = [](Rgb a, Rgb b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    const auto open = bounds(kLevels + "Level_01");
    const auto locked = bounds(kLevels + "Level_05");
    EXPECT_GT(distance(standard->mean(open), safe->mean(open)), 0.15);
    EXPECT_LT(distance(standard->mean(locked), safe->mean(locked)), 0.02);
}

// The menu's operation saves the choice and shows it at once, both ways.
TEST_F(ColourSignals, TheMenuOperationSavesAndAppliesTheChoice) {
    ask({{"op", "start"}, {"scene", "Menu"}});
    ask({{"op", "frames"}, {"count", 2}});
    EXPECT_EQ(palette::scheme(), palette::Scheme::Standard) << "standard until chosen";
    for (const int on : {1, 0}) {
        SCOPED_TRACE(on);
        ask({{"op", "call"}, {"target", "Menu.SetColourBlindPalette"}, {"arg", on}});
        EXPECT_EQ(palette::scheme(),
                  on != 0 ? palette::Scheme::ColourBlindSafe : palette::Scheme::Standard);
        EXPECT_EQ(ask({{"op", "prefs.get"}, {"key", GameKeys::ColourBlindPalette}})["int"], on);
    }
}

// The low-fuel warning is spelt out beside the gauge, not only turned red and pulsing.
TEST_F(ColourSignals, LowFuelIsSpeltOutWhileTheTankIsLow) {
    const std::string label = "/Canvas/GamePlayScreen/Gauges/FuelLow";
    auto shown = [&] {
        return ask({{"op", "get"}, {"path", label}, {"prop", "activeInHierarchy"}})["value"];
    };
    driveInDrive();
    run(3.0);  // the game watches the tank from 3 s after the start
    EXPECT_EQ(shown(), false) << "a full tank";
    ask({{"op", "setfield"}, {"target", "VehicleController.fuelTank"}, {"value", 50}});
    run(0.5);
    EXPECT_EQ(shown(), true);
    EXPECT_EQ(ask({{"op", "get"}, {"path", label}, {"prop", "text"}})["value"], "LOW FUEL");
    ask({{"op", "setfield"}, {"target", "VehicleController.fuelTank"}, {"value", 400}});
    run(0.5);
    EXPECT_EQ(shown(), false) << "refilled";
}

// Only the colours that carry a meaning change, to their safe counterparts with their own
// alpha; anything else, and everything under the standard scheme, is drawn as it is.
TEST(PaletteScheme, ShownMapsTheMeaningfulColoursOnly) {
    struct Case {
        platform::Color standard;
        platform::Color safe;
    };
    const platform::Color halfGo{palette::kGo.r, palette::kGo.g, palette::kGo.b, 0.6f};
    const platform::Color spelt{0.18f, 0.78f, 0.42f, 1.0f};  // kGo as a scene file writes it
    const platform::Color other{0.5f, 0.5f, 0.5f, 1.0f};
    for (const Case& c :
         {Case{palette::kGo, palette::kSafeGo}, Case{palette::kDanger, palette::kSafeDanger},
          Case{palette::kInfo, palette::kSafeInfo}, Case{palette::kAccent, palette::kSafeAccent},
          Case{palette::kGold, palette::kSafeGold}, Case{spelt, palette::kSafeGo},
          Case{halfGo, {palette::kSafeGo.r, palette::kSafeGo.g, palette::kSafeGo.b, 0.6f}},
          Case{other, other}, Case{palette::kSurface, palette::kSurface}}) {
        palette::setScheme(palette::Scheme::Standard);
        const platform::Color asIs = palette::shown(c.standard);
        EXPECT_TRUE(asIs.r == c.standard.r && asIs.g == c.standard.g && asIs.b == c.standard.b &&
                    asIs.a == c.standard.a);
        palette::setScheme(palette::Scheme::ColourBlindSafe);
        const platform::Color mapped = palette::shown(c.standard);
        EXPECT_TRUE(mapped.r == c.safe.r && mapped.g == c.safe.g && mapped.b == c.safe.b &&
                    mapped.a == c.safe.a)
            << c.standard.r << "," << c.standard.g << "," << c.standard.b;
    }
    palette::setScheme(palette::Scheme::Standard);
}

}  // namespace
