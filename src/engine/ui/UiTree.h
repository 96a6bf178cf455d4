#pragma once

#include <optional>
#include <vector>

#include "engine/core/Affine2.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/ui/Canvas.h"

namespace Engine {

class World;

// One node of a canvas as the walk sees it: everything its ancestors imply.
struct UiNode {
    Object* object = nullptr;
    Affine2 toScreen;
    Rect rect;  // local space, the pivot at the origin
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    std::optional<Rect> clip;  // screen pixels
};

// The UI as drawing and hit testing walk it: canvas layers by sorting order, then
// hierarchy order; inside a layer parents before children, siblings in order.
class UiTree {
public:
    // Layers bottom first; inactive objects and disabled canvases are left out.
    static std::vector<Canvas*> Layers(World& world);
    // Fits every root canvas to the screen.
    static void FitCanvases(World& world, Vector2 screenPixels);

    // The state at a layer's own object, from its ancestors' groups and masks.
    static UiNode LayerRoot(Canvas& canvas);
    static UiNode ChildOf(const UiNode& parent, Object* child);
    // Whether a walk goes into this child: active, and not a layer of its own.
    static bool Enters(const Object* child);

    // enter(const UiNode&) returns whether to visit the node's children; leave(const UiNode&)
    // follows each node that was entered.
    template <class Enter, class Leave>
    static void Walk(Canvas& canvas, Enter&& enter, Leave&& leave) {
        UiNode root = LayerRoot(canvas);
        Visit(root, enter, leave);
    }

private:
    template <class Enter, class Leave>
    static void Visit(const UiNode& node, Enter& enter, Leave& leave) {
        if (enter(node)) {
            Object* object = node.object;
            for (size_t i = 0; i < object->ChildCount(); ++i) {
                Object* child = object->GetChild(i);
                if (!Enters(child)) continue;
                Visit(ChildOf(node, child), enter, leave);
            }
        }
        leave(node);
    }
};

}  // namespace Engine
