#pragma once
// The services an engine is built with. The engine does not own them; the backend
// (headless or desktop) that creates the engine does, and keeps them alive longer.

#include <cstdint>
#include <filesystem>

namespace platform {

class Prefs;
class SoundService;
class AdService;
class Application;
class CallLog;

struct Services {
    Prefs* prefs = nullptr;
    SoundService* sound = nullptr;
    AdService* ads = nullptr;
    Application* app = nullptr;
    /// Where engine-level calls (time scale, scene loads, debug log lines) are recorded;
    /// null on the desktop.
    CallLog* calls = nullptr;
    std::uint64_t seed = 0x5eed;
    /// The player's data folder, for files the game keeps beside its preferences (replays);
    /// empty when there is none (tests, the headless game without a data folder).
    std::filesystem::path dataDirectory;
};

}  // namespace platform
