#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace Engine {

// A timed sequence written as a coroutine. Start it with Routines::Start on a
// component; it dies with that component or when its object goes inactive.
// co_await another Routine to run it to its end first.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the routine waits for before it may go on.
    struct Wake {
        enum class Kind { Now, NextFrame, Scaled, Realtime, Until } kind = Kind::Now;
        double at = 0;  // clock value for Scaled / Realtime
        std::function<bool()> until;
    };

    struct promise_type {
        Wake wake;
        Handle child;  // a nested routine being awaited
        bool failed = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !_handle || _handle.done(); }
    Handle GetHandle() const { return _handle; }

    // co_await a routine: it runs at once until it waits, the caller goes on when it ends.
    bool await_ready() const noexcept { return Done(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// The awaitables.
struct WaitAwaiter {
    Routine::Wake wake;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wake = wake; }
    void await_resume() const noexcept {}
};

// Scaled time; resumes on a later frame even for zero seconds.
WaitAwaiter Wait(float seconds);
WaitAwaiter WaitRealtime(float seconds);
WaitAwaiter NextFrame();
// Checked once a frame, from the next frame on.
WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace Engine
