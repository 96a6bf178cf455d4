#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

// Places the active children of its object. The UI layout pass calls SetLayout
// parents first, before drawing and before pointer routing; call it yourself to
// read the positions at once.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    void Bind(Fields& f) override;

protected:
    // Active children that take part: not ignoring layout.
    std::vector<Object*> LayoutChildren() const;
    // Puts a child's rectangle with its top-left corner at `topLeft` (from the parent's
    // top-left corner, y down) and the given size.
    static void PlaceChild(Object* child, Vector2 topLeft, Vector2 size);
};

}  // namespace Engine
