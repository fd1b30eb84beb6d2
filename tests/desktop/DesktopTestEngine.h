#pragma once
// An engine for the desktop backend's tests: in-memory preferences, recording sound and
// application, and the simulated ad service on a clock the test moves by hand. The content
// folder is the game's, with its asset table loaded and the desktop types registered, so
// the showcase scene loads as it does in the game. SDL runs on its dummy drivers, so no
// display or sound device is needed.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/AppSettings.h"
#include "platform/core/CallLog.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/RecordingServices.h"
#include "platform/desktop/DesktopTypes.h"
#include "platform/desktop/SimulatedAdService.h"

namespace desktop_test {

/// Points SDL at its dummy drivers; call before anything starts SDL.
inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class TestEngine {
  public:
    explicit TestEngine(platform::AdSettings adSettings = defaultAds())
        : ads_(prefs_, std::move(adSettings), [this] { return now_; }) {
        useDummyDrivers();
        platform::Services services;
        services.prefs = &prefs_;
        services.sound = &sound_;
        services.ads = &ads_;
        services.app = &app_;
        engine_ = std::make_unique<platform::Engine>(services);
        engine_->setContentDirectory(KERBSIDE_CONTENT_DIR);
        platform::registerDesktopTypes(engine_->types());
    }
    ~TestEngine() { engine_.reset(); }

    static platform::AdSettings defaultAds() {
        platform::AdSettings s;
        s.networks["EngineAds"] = {true, true};
        s.networks["AdMob"] = {false, true};
        return s;
    }

    platform::Engine& engine() { return *engine_; }
    platform::SimulatedAdService& ads() { return ads_; }
    platform::MemoryPrefs& prefs() { return prefs_; }
    /// Moves the ad service's clock on.
    void advance(double seconds) { now_ += seconds; }

    void loadAssets() {
        std::ifstream in(std::filesystem::path(KERBSIDE_CONTENT_DIR) / "assets.json");
        std::ostringstream text;
        text << in.rdbuf();
        engine_->assets().loadFromJson(text.str(), "assets.json");
    }

    /// Loads a scene file of the content folder and runs its first frame (start()).
    bool loadScene(const std::string& name) {
        loadAssets();
        engine_->scenes().addFile(name, "scenes/" + name + ".json");
        if (!engine_->loadSceneNow(name)) {
            return false;
        }
        engine_->runFrame(1.0f / 60.0f);
        return true;
    }

  private:
    double now_ = 1000.0;
    platform::CallLog calls_;
    platform::MemoryPrefs prefs_;
    platform::RecordingSoundService sound_{calls_};
    platform::RecordingApplication app_{calls_, "com.kerbside.game"};
    platform::SimulatedAdService ads_;
    std::unique_ptr<platform::Engine> engine_;
};

/// A picture read back as 32-bit ARGB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Uint32> pixels;

    Uint32 at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    int red(int x, int y) const { return static_cast<int>((at(x, y) >> 16) & 0xff); }
    int green(int x, int y) const { return static_cast<int>((at(x, y) >> 8) & 0xff); }
    int blue(int x, int y) const { return static_cast<int>(at(x, y) & 0xff); }
};

inline Picture readPicture(const std::filesystem::path& file) {
    Picture out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        return out;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
        return out;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(y * out.width)],
                    static_cast<const Uint8*>(argb->pixels) + y * argb->pitch,
                    static_cast<std::size_t>(out.width) * 4);
    }
    SDL_FreeSurface(argb);
    return out;
}

/// Mean absolute difference over the colour channels (0..255), or -1 when the sizes differ.
inline double meanDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
        return -1.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int ca = static_cast<int>((a.pixels[i] >> shift) & 0xff);
            const int cb = static_cast<int>((b.pixels[i] >> shift) & 0xff);
            sum += std::abs(ca - cb);
        }
    }
    return sum / (static_cast<double>(a.pixels.size()) * 3.0);
}

}  // namespace desktop_test
