#pragma once
// The services an engine is built with. The engine does not own them; the backend
// (headless or desktop) that creates the engine does, and keeps them alive longer.

#include <cstdint>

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
};

}  // namespace platform
