#pragma once
// Engine log: every message of the engine and its services goes through here.
//
// Messages go to standard error by default. Tests install a capturing sink to assert on
// the messages they expect (and to keep them out of the test output); the automation
// driver keeps standard output for its answers only, so logs never go there.

#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view message)>;

void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);

/// Replaces the sink; returns the previous one. An empty sink restores standard error.
Sink setSink(Sink sink);

/// Installs a sink for the lifetime of the object, restoring the previous one after.
class ScopedSink {
  public:
    explicit ScopedSink(Sink sink) : previous_(setSink(std::move(sink))) {}
    ~ScopedSink() { setSink(std::move(previous_)); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

  private:
    Sink previous_;
};

}  // namespace platform::log
