#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/sdl/SdlEventPump.h"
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

}  // namespace
}  // namespace Engine
