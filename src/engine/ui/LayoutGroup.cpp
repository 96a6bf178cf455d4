/*
 * Groundwork for the layout groups: LayoutChildren picks who takes part, in child order, and
 * PlaceChild turns a top-left position into an anchored one.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/templates/Fields.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {

std::vector<Object*> LayoutGroup::LayoutChildren() const {
    std::vector<Object*> children;
    Object* o = GetObject();
    for (size_t i = 0; i < o->ChildCount(); ++i) {
        Object* child = o->GetChild(i);
        if (!child->ActiveSelf()) continue;
        if (auto* element = child->GetComponent<LayoutElement>(); element && element->Enabled() && element->ignoreLayout) continue;
        children.push_back(child);
    }
    return children;
}

void LayoutGroup::PlaceChild(Object* child, Vector2 topLeft, Vector2 size) {
    child->anchorMin = child->anchorMax = {0, 1};
    child->sizeDelta = size;
    // Locates the pivot, with y up: a 100 by 40 child at (10, 20) with a centred pivot gets (60,
    // -40).
    child->anchoredPosition = {topLeft.x + size.x * child->pivot.x, -(topLeft.y + size.y * (1 - child->pivot.y))};
}

void LayoutGroup::Bind(Fields& f) {
    float p[4] = {padding.left, padding.right, padding.top, padding.bottom};
    std::vector<float> values;
    f("padding", values);  // [left, right, top, bottom]
    // Only supplied entries replace the current padding, so a short list leaves the remaining
    // sides alone.
    for (size_t i = 0; i < values.size() && i < 4; ++i) p[i] = values[i];
    padding = {p[0], p[1], p[2], p[3]};
    f("childAlignment", childAlignment);
}

}  // namespace Engine
