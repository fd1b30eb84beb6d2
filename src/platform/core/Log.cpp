/*
 * Passes each message to the installed sink, or to standard error with a level prefix if there is
 * none; the sink is a single static shared by all callers.
 */
#include "platform/core/Log.h"

#include <iostream>

namespace platform::log {
namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

void emit(Level level, std::string_view message) {
    if (const Sink& sink = currentSink()) {
        sink(level, message);
        return;
    }
    const char* prefix = level == Level::Error     ? "error: "
                         : level == Level::Warning ? "warning: "
                                                   : "";
    std::cerr << "[kerbside] " << prefix << message << '\n';
}

}  // namespace

void info(std::string_view message) {
    emit(Level::Info, message);
}
void warning(std::string_view message) {
    emit(Level::Warning, message);
}
void error(std::string_view message) {
    emit(Level::Error, message);
}

// Hands back the former sink so that the caller can reinstall it later. A default-constructed sink
// brings back standard error.
Sink setSink(Sink sink) {
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace platform::log
