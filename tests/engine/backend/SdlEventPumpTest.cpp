#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

SDL_Event Wheel(float x, float y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.which = which;
    event.wheel.x = static_cast<Sint32>(x);
    event.wheel.y = static_cast<Sint32>(y);
    event.wheel.preciseX = x;
    event.wheel.preciseY = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event Button(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 10;
    return event;
}

// The wheel reaches the game as notches, trackpad fractions kept; a wheel SDL makes up from
// a touch is left out, since the finger already arrives as a drag.
TEST(SdlEventPump, TheWheelArrivesAsScrollNotches) {
    Input::Reset();
    SdlEventPump pump(nullptr);
    struct Case {
        SDL_Event event;
        Vector2 notches;
    } cases[] = {
        {Wheel(0, -3), {0, -3}},
        {Wheel(0, 0.25f), {0, 0.25f}},
        {Wheel(-1, 0), {-1, 0}},
    };
    for (const auto& c : cases) {
        pump.Handle(c.event);
        auto events = Input::TakePointerEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, PointerEventKind::Scroll);
        EXPECT_EQ(events[0].scrollDelta, c.notches);
    }
    pump.Handle(Wheel(0, -1, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(Input::TakePointerEvents().empty());
    Input::Reset();
}

// A window beside another one plays on: only minimising or hiding it pauses the game, as a
// phone's app leaving the screen does, and showing it again resumes. A press held when the
// focus goes is let go, since its release may never come.
TEST(SdlEventPump, OnlyAWindowOffTheScreenPausesTheGame) {
    Input::Reset();
    Device::Reset();
    std::vector<bool> heard;
    int listener = Device::AddPauseListener([&heard](bool paused) { heard.push_back(paused); });
    SdlEventPump pump(nullptr);
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<bool> pauses;
        bool cancelled;
    } cases[] = {
        {"focus lost and back", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}, false},
        {"focus lost mid-press", {Button(SDL_MOUSEBUTTONDOWN), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {}, true},
        {"minimised and restored", {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {true, false}, false},
        {"hidden and shown", {WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)}, {true, false}, false},
        {"hidden twice, shown once", {WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                      WindowEvent(SDL_WINDOWEVENT_SHOWN), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {true, false}, false},
        {"un-maximised", {WindowEvent(SDL_WINDOWEVENT_RESTORED)}, {}, false},
    };
    for (const auto& c : cases) {
        heard.clear();
        for (const SDL_Event& event : c.events) pump.Handle(event);
        EXPECT_EQ(heard, c.pauses) << c.name;
        EXPECT_FALSE(Device::IsPaused()) << c.name;
        auto events = Input::TakePointerEvents();
        bool cancelled = !events.empty() && events.back().kind == PointerEventKind::Cancel;
        EXPECT_EQ(cancelled, c.cancelled) << c.name;
    }
    Device::RemoveListener(listener);
    Input::Reset();
}

}  // namespace
}  // namespace Engine
