// Routine: a cooperative routine written as a C++20 coroutine. A script starts one
// with Behaviour::startRoutine and inside it writes `co_await seconds(1.0f);`; the
// engine resumes it on the main thread in the first frame whose time has reached the
// end of the wait. A routine ends with the script that started it and with its scene.
// Keep routines flat: a routine awaits waits, never another routine.
#pragma once

#include <exception>
#include <utility>

// libc++ 14 (emscripten's) has coroutines only in <experimental/coroutine>, where
// clang 14 also looks for them; its names are brought into std:: so that routines read
// the same on every compiler.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace platform {

class Routine {
public:
    struct promise_type {
        float waitSeconds = 0.0f;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the engine's scheduler.
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

// `co_await seconds(s)` suspends the routine for s seconds of game time.
struct Wait {
    float duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> routine) const noexcept {
        routine.promise().waitSeconds = duration;
    }
    void await_resume() const noexcept {}
};

inline Wait seconds(float duration) { return Wait{duration}; }

}  // namespace platform
