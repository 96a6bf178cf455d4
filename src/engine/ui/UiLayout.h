#pragma once

namespace Engine {

class Object;
class World;

// The layout pass: root canvases fitted to the screen, then every active layout
// group, parents before children.
class UiLayout {
public:
    static void Apply(World& world);
    static void ApplyBelow(Object* object);
};

}  // namespace Engine
