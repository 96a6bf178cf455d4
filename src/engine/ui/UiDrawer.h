#pragma once

namespace Engine {

class DrawList;
class World;

// Flattens the world's UI into a draw list: layout first, then every canvas layer
// by sorting order and hierarchy order, with the clip rectangles of its masks.
class UiDrawer {
public:
    // Clears the list first.
    static void Build(World& world, DrawList& list);
};

}  // namespace Engine
