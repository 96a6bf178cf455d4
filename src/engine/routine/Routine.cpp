#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown exception");
    }
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    _handle.resume();
    if (_handle.done()) return false;  // finished without waiting: the caller goes straight on
    parent.promise().child = _handle;
    parent.promise().wake = {};
    return true;
}

WaitAwaiter Wait(float seconds) {
    return {{Routine::Wake::Kind::Scaled, Time::TimeSinceStart() + seconds, {}}};
}

WaitAwaiter WaitRealtime(float seconds) {
    return {{Routine::Wake::Kind::Realtime, Time::RealtimeSinceStartup() + seconds, {}}};
}

WaitAwaiter NextFrame() { return {{Routine::Wake::Kind::NextFrame, 0, {}}}; }

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {{Routine::Wake::Kind::Until, 0, std::move(predicate)}};
}

}  // namespace Engine
