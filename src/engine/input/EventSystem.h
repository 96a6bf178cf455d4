#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"

namespace Engine {

class Object;
class World;

// Routes pointer events to the UI. A press goes to the topmost raycast target
// (canvas order, then hierarchy order) and bubbles to the nearest ancestor with a
// handler; that element keeps the pointer: drag and release reach it wherever the
// pointer goes, and a click follows only when the release lands on it again.
class EventSystem {
public:
    // Lays out the UI, then routes the events Input queued since the last call.
    static void Process(World& world);
    static void Dispatch(World& world, const PointerEvent& event);

    // The topmost object under the point with an active raycast target; none over empty space.
    static Object* Raycast(World& world, Vector2 screenPoint);
    static bool IsPointerOverUI(World& world, Vector2 screenPoint) { return Raycast(world, screenPoint) != nullptr; }

    // For a pointer that is down: the element that took its press, the one it drags, the one under it.
    static Object* PressedObject(int pointerId);
    static Object* DraggedObject(int pointerId);
    static Object* HoveredObject(int pointerId);

    // Forgets every pointer without sending anything.
    static void Reset();

    // Pixels a press must travel before it becomes a drag.
    static constexpr float dragThreshold = 10;
};

}  // namespace Engine
