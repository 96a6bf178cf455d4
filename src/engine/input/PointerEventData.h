#pragma once

#include "engine/core/Vector2.h"

namespace Engine {

class Object;

// What a pointer handler learns about the pointer. Object pointers are valid for
// the duration of the call only.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin lower left
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the press began
    Vector2 scrollDelta;    // a scroll event's wheel notches, y > 0 away from the player
    Object* pointerPress = nullptr;           // the element that took the press (none once a drag took it over)
    Object* rawPointerPress = nullptr;        // what the press hit, before bubbling
    Object* pointerDrag = nullptr;            // the element receiving drag events
    Object* pointerEnter = nullptr;           // the element under the pointer
    Object* pointerCurrentRaycast = nullptr;  // the topmost target under the pointer now
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;

    void Use() { used = true; }
};

}  // namespace Engine
