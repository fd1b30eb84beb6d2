/*
 * Records what a suspended frame task is waiting for, and ends a task that throws with a log line.
 * Each wait is stored in the promise before the coroutine suspends; without an engine, frame and
 * time count as zero.
 */
#include "platform/core/Task.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

void Task::promise_type::unhandled_exception() {
    // A task that throws ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("a frame task ended with an error: ") + e.what());
    } catch (...) {
        log::error("a frame task ended with an unknown error");
    }
}

std::suspend_always Task::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    waitFrame = engine != nullptr ? engine->frameCount() : 0;
    return {};
}

std::suspend_always Task::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::Time;
    waitFrame = engine != nullptr ? engine->frameCount() : 0;
    // An absolute time: 1.5 seconds asked for at time 12 gives 13.5.
    waitUntil = (engine != nullptr ? engine->time() : 0.0) + static_cast<double>(w.seconds);
    return {};
}

}  // namespace platform
