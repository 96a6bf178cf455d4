#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace Engine {

namespace {

struct LayerEntry {
    Canvas* canvas;
    int order;
};

void CollectLayers(Object* object, bool insideCanvas, std::vector<LayerEntry>& out) {
    if (!object->ActiveInHierarchy()) return;
    bool inside = insideCanvas;
    if (auto* canvas = object->GetComponent<Canvas>()) {
        if (!canvas->Enabled()) return;  // a disabled canvas hides its subtree
        if (!insideCanvas || canvas->overrideSorting) out.push_back({canvas, canvas->EffectiveSortingOrder()});
        inside = true;
    }
    for (size_t i = 0; i < object->ChildCount(); ++i) CollectLayers(object->GetChild(i), inside, out);
}

Rect ScreenBounds(const Affine2& toScreen, const Rect& r) {
    Vector2 corners[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.x, r.y + r.height}),
                          toScreen.Apply({r.x + r.width, r.y + r.height}), toScreen.Apply({r.x + r.width, r.y})};
    Vector2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

// A node's own rectangle and pivot position, from its parent's rectangle; the same
// rule as Object::GetRect, without walking the ancestors again.
void Place(const Object* o, const Rect& parent, Rect& rect, Vector2& localPosition) {
    Vector2 span = Vector2::Scale(parent.Size(), o->anchorMax - o->anchorMin);
    Vector2 size = span + o->sizeDelta;
    rect = {-o->pivot.x * size.x, -o->pivot.y * size.y, size.x, size.y};
    Vector2 min = parent.Min() + Vector2::Scale(parent.Size(), o->anchorMin);
    Vector2 max = parent.Min() + Vector2::Scale(parent.Size(), o->anchorMax);
    localPosition = min + Vector2::Scale(max - min, o->pivot) + o->anchoredPosition;
}

void ApplyModifiers(UiNode& node) {
    Object* o = node.object;
    for (auto& component : o->Components()) {
        Component* c = component.get();
        if (!c->Enabled()) continue;
        if (auto* group = ComponentCast<CanvasGroup>(c)) {
            if (group->ignoreParentGroups) {
                node.alpha = group->alpha;
                node.blocksRaycasts = group->blocksRaycasts;
                node.interactable = group->interactable;
            } else {
                node.alpha *= group->alpha;
                node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
                node.interactable = node.interactable && group->interactable;
            }
        } else if (ComponentCast<RectMask>(c)) {
            Rect bounds = ScreenBounds(node.toScreen, node.rect);
            node.clip = node.clip ? Rect::Intersect(*node.clip, bounds) : bounds;
        }
    }
}

}  // namespace

std::vector<Canvas*> UiTree::Layers(World& world) {
    std::vector<LayerEntry> entries;
    for (size_t i = 0; i < world.RootCount(); ++i) CollectLayers(world.GetRoot(i), false, entries);
    std::stable_sort(entries.begin(), entries.end(), [](const LayerEntry& a, const LayerEntry& b) { return a.order < b.order; });
    std::vector<Canvas*> layers;
    layers.reserve(entries.size());
    for (auto& e : entries) layers.push_back(e.canvas);
    return layers;
}

void UiTree::FitCanvases(World& world, Vector2 screenPixels) {
    for (Canvas* canvas : Layers(world))
        if (canvas->IsRootCanvas()) canvas->FitToScreen(screenPixels);
}

UiNode UiTree::LayerRoot(Canvas& canvas) {
    std::vector<Object*> chain;
    for (Object* o = canvas.GetObject(); o; o = o->Parent()) chain.push_back(o);
    UiNode node;
    Rect parentRect{};
    Affine2 parentToScreen{};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Object* o = *it;
        node.object = o;
        Vector2 localPosition;
        Place(o, parentRect, node.rect, localPosition);
        node.toScreen = parentToScreen * Affine2::TRS(localPosition, o->localRotation, {o->localScale.x, o->localScale.y});
        ApplyModifiers(node);
        parentRect = node.rect;
        parentToScreen = node.toScreen;
    }
    return node;
}

UiNode UiTree::ChildOf(const UiNode& parent, Object* child) {
    UiNode node = parent;
    node.object = child;
    Vector2 localPosition;
    Place(child, parent.rect, node.rect, localPosition);
    node.toScreen = parent.toScreen * Affine2::TRS(localPosition, child->localRotation, {child->localScale.x, child->localScale.y});
    ApplyModifiers(node);
    return node;
}

bool UiTree::Enters(const Object* child) {
    if (!child->ActiveSelf()) return false;
    if (auto* canvas = child->GetComponent<Canvas>()) return canvas->Enabled() && !canvas->overrideSorting;
    return true;
}

}  // namespace Engine
