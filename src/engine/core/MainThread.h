#pragma once

#include <cstddef>
#include <functional>

namespace Engine {

// Hands calls from other threads (plug-in callbacks, workers) to the main
// thread, which runs them at the start of its next frame.
class MainThread {
public:
    // Safe from any thread.
    static void Post(std::function<void()> call);
    // Called once per frame by the app loop. Runs what was posted before the call,
    // in order; calls posted while draining wait for the next frame. A call that
    // throws is logged and the rest still run. Returns how many ran.
    static std::size_t Drain();
    static std::size_t Pending();
    // Drops queued calls without running them (a host shutting down, a test).
    static void Clear();
    // False in the browser build, which has no threads: what would answer from a thread of
    // its own answers on the main thread instead (and still reaches the game next frame).
    static constexpr bool ThreadsAvailable() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return true;
#endif
    }
};

}  // namespace Engine
