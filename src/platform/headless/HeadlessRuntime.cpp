/*
 * Builds the recording services and a preferences store, then hands the engine plain pointers to
 * them. Ownership stays with the runtime, so all of them have to outlive the engine.
 */
#include "platform/headless/HeadlessRuntime.h"

#include "platform/core/MemoryPrefs.h"
#include "platform/core/SqlitePrefs.h"

namespace platform {

HeadlessRuntime::HeadlessRuntime(HeadlessOptions options) : app_(calls_, options.applicationId) {
    if (options.dataDirectory) {
        prefs_ = std::make_unique<SqlitePrefs>(*options.dataDirectory);
    } else {
        prefs_ = std::make_unique<MemoryPrefs>();
    }
    Services services;
    // These point into this object's own members, so the runtime must stay at one address while
    // the engine lives.
    services.prefs = prefs_.get();
    services.sound = &sound_;
    services.ads = &ads_;
    services.app = &app_;
    services.calls = &calls_;
    services.seed = options.seed;
    services.dataDirectory = options.dataDirectory.value_or(std::filesystem::path{});
    engine_ = std::make_unique<Engine>(services);
    engine_->setContentDirectory(options.contentDirectory);
}

// The engine goes first: its objects' onDestroy may still call the services.
HeadlessRuntime::~HeadlessRuntime() {
    engine_.reset();
}

}  // namespace platform
