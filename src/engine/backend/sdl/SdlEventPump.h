#pragma once

#include <chrono>
#include <cstdint>
#include <map>

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace Engine {

class WindowRenderer;

// Turns SDL's events into Input, Device and quit: mouse as pointer 0 and touch
// fingers as pointers 1.., window coordinates flipped to y-up screen pixels,
// resizes to Device's screen size, a minimised or hidden window to pause and resume
// (a window that only loses focus plays on).
class SdlEventPump {
public:
    // `window` may be null (no window: only quit and keys matter).
    explicit SdlEventPump(WindowRenderer* window);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Handles every queued event; false once the user asked to quit.
    bool Poll();
    // Sleeps until `deadline` or until an event is queued, whichever comes first; the event
    // stays queued for the next Poll.
    void WaitUntil(std::chrono::steady_clock::time_point deadline);
    void Handle(const SDL_Event& event);
    bool QuitRequested() const { return _quit; }

    static Key MapKey(int sdlKeycode);

private:
    void UpdateScreenSize();
    Vector2 ToScreen(float windowX, float windowY) const;
    int PointerFor(std::int64_t finger);

    WindowRenderer* _window;
    bool _quit = false;
    bool _mouseDown = false;
    bool _hidden = false;
    std::map<std::int64_t, int> _fingers;
};

}  // namespace Engine
