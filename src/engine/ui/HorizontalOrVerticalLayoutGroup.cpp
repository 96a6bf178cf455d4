/*
 * Lays children along one axis with a single routine for rows and columns: _vertical picks the
 * main axis and Along reaches either component by index. SetLayout measures every child into a
 * list of sizes, shares out spare room, then walks a cursor along the axis and passes each
 * position and size to PlaceChild. Sizes and children are matched by index, so reversing the order
 * has to come before measuring.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/templates/Fields.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {

namespace {

// Keeps the current size unless an enabled LayoutElement gives a preference; zero counts as one.
float Preferred(Object* child, int axis) {
    float current = axis == 0 ? child->RectSize().x : child->RectSize().y;
    auto* element = child->GetComponent<LayoutElement>();
    if (!element || !element->Enabled()) return current;
    float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
    return preferred >= 0 ? preferred : current;
}

// Returns a reference, so callers can assign through it as well as read.
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    int main = _vertical ? 1 : 0, cross = 1 - main;
    bool controlMain = _vertical ? childControlHeight : childControlWidth;
    bool controlCross = _vertical ? childControlWidth : childControlHeight;
    bool expandMain = _vertical ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = _vertical ? childForceExpandWidth : childForceExpandHeight;

    Vector2 size = GetObject()->RectSize();
    Vector2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    float innerMain = Along(inner, main), innerCross = Along(inner, cross);

    std::vector<Vector2> sizes;
    // One gap fewer than children; the early return for an empty list keeps this unsigned
    // subtraction from wrapping.
    float total = spacing * static_cast<float>(children.size() - 1);
    for (Object* child : children) {
        Vector2 s = child->RectSize();
        if (controlMain) Along(s, main) = Preferred(child, main);
        if (controlCross) Along(s, cross) = expandCross ? innerCross : Preferred(child, cross);
        total += Along(s, main);
        sizes.push_back(s);
    }
    // Three controlled children totalling 240 in a space of 300 gain 20 each. Nothing shrinks when
    // the total is already too large.
    if (controlMain && expandMain && total < innerMain) {
        float share = (innerMain - total) / static_cast<float>(children.size());
        for (auto& s : sizes) Along(s, main) += share;
        total = innerMain;
    }

    Vector2 align = AnchorFraction(childAlignment);
    // Fractions measured from the top-left corner, y down.
    float alignMain = main == 0 ? align.x : 1 - align.y;
    float alignCross = cross == 0 ? align.x : 1 - align.y;
    float padMain = main == 0 ? padding.left : padding.top;
    float padCross = cross == 0 ? padding.left : padding.top;
    // Free space is floored at zero, so an overfull line starts at the padding whatever its
    // alignment and runs past the far edge.
    float cursor = padMain + std::max(0.0f, innerMain - total) * alignMain;
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 s = sizes[i];
        Vector2 topLeft;
        Along(topLeft, main) = cursor;
        Along(topLeft, cross) = padCross + (innerCross - Along(s, cross)) * alignCross;
        PlaceChild(children[i], topLeft, s);
        cursor += Along(s, main) + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Bind(Fields& f) {
    LayoutGroup::Bind(f);
    f("spacing", spacing);
    f("childControlWidth", childControlWidth);
    f("childControlHeight", childControlHeight);
    f("childForceExpandWidth", childForceExpandWidth);
    f("childForceExpandHeight", childForceExpandHeight);
    f("reverseArrangement", reverseArrangement);
}

}  // namespace Engine
