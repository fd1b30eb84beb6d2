#pragma once
// Frame tasks: routines that run across frames, written as C++20 coroutines.
//
//     platform::Task Glide(Vec3 from, Vec3 to) {
//         for (float t = 0; t < 1; t += engine().deltaTime()) {
//             ...;
//             co_await platform::nextFrame();
//         }
//     }
//     startTask(Glide(a, b));      // on a Behaviour
//
// startTask() runs a task up to its first co_await at once; nextFrame() resumes in the
// next frame, seconds(t) after t seconds of game time. A task ends when it returns or when
// its behaviour's object is destroyed. docs/engine.md has the timing rules.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class Engine;

struct NextFrame {};
struct WaitSeconds {
    float seconds = 0.0f;
};

inline NextFrame nextFrame() {
    return {};
}
inline WaitSeconds seconds(float s) {
    return {s};
}

class Task {
  public:
    struct promise_type {
        enum class Wait { None, Frame, Time };
        Wait wait = Wait::None;
        std::uint64_t waitFrame = 0;  // resume only in a later frame than this one
        double waitUntil = 0.0;       // game time, for Wait::Time
        Engine* engine = nullptr;     // set when started

        Task get_return_object() {
            return Task{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// Hands the coroutine over (to the engine's task list).
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

}  // namespace platform
