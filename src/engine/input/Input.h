#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace Engine {

// Platform-neutral key codes; the host maps its own key events onto these.
enum class Key : std::int32_t {
    None = 0,
    Escape = 1,  // also the Android back key
    Return = 2,
    Space = 3,
    Backspace = 4,
    Tab = 5,
    Left = 6,
    Right = 7,
    Up = 8,
    Down = 9,
    BackQuote = 10,
    F1 = 20, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A = 40, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0 = 70, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
};

// The key a name stands for, whatever its case: "Escape", "F1", "A", "7", "Left", ... (scripts, tests).
std::optional<Key> KeyNamed(std::string_view name);

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin lower left, y up
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEventKind : std::int32_t { Down = 0, Move = 1, Up = 2, Cancel = 3, Scroll = 4 };

// One pointer event as the host fed it; the event system routes these to the UI.
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Down;
    int pointerId = 0;
    Vector2 position;
    Vector2 scrollDelta;  // Scroll only: wheel notches, y > 0 away from the player, x > 0 to the right

    PointerEvent() = default;
    PointerEvent(PointerEventKind kind, int pointerId, Vector2 position, Vector2 scrollDelta = {})
        : kind(kind), pointerId(pointerId), position(position), scrollDelta(scrollDelta) {}
};

// Pointer and key state for one frame. The host, once a frame and in this order:
//   Input::BeginFrame();            // per-frame flags cleared, ended touches dropped
//   Input::Feed...(...)             // everything its event pump saw
//   Time::Advance(dt);
//   EventSystem::Process(world);    // routes the queued pointer events to the UI
//   world.Update();
// The mouse is pointer id 0 and counts as one finger while a button is held.
class Input {
public:
    // Host side.
    static void BeginFrame();
    static void FeedPointerDown(int pointerId, Vector2 screenPos);
    static void FeedPointerMove(int pointerId, Vector2 screenPos);
    static void FeedPointerUp(int pointerId, Vector2 screenPos);
    // The system took the pointer away (window lost focus): no click follows.
    static void FeedPointerCancel(int pointerId);
    // The mouse wheel (or a trackpad's two-finger scroll) over a screen point, in notches.
    static void FeedScroll(Vector2 screenPos, Vector2 notches);
    static void FeedKeyDown(Key key);
    static void FeedKeyUp(Key key);
    // Forgets everything: held keys, touches, queued events. Tests and scene restarts.
    static void Reset();

    // Game side.
    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    static int TouchCount();
    // Touches in the order their fingers went down; an out-of-range index gives a default touch.
    static Touch GetTouch(int index);
    // The last position any pointer was seen at (mouse hover included).
    static Vector2 MousePosition();
    static bool GetMouseButton(int button);      // only button 0: the primary pointer
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Any key, mouse button or touch held this frame (touches that ended this frame count).
    static bool AnyKey();

    // Event system side: the pointer events fed since the last call, in order.
    static std::vector<PointerEvent> TakePointerEvents();
};

}  // namespace Engine
