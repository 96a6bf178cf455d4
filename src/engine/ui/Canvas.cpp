/*
 * Fits a root canvas to the screen and works out which sorting order a canvas uses. On enable, one
 * scale is chosen for both axes and the canvas takes the screen's size in design units. A canvas
 * below another enabled one is not fitted, and it inherits its order unless it overrides it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/device/Device.h"
#include "engine/templates/Fields.h"

namespace Engine {

bool Canvas::IsRootCanvas() const {
    for (Object* o = GetObject()->Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference) {
    // Falling back to 1 also keeps FitToScreen from dividing by zero.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // The whole design stays visible: fit by the tighter axis, the other one grows.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting && !IsRootCanvas()) return sortingOrder;
    const Canvas* root = this;
    for (Object* o = GetObject()->Parent(); o; o = o->Parent()) {
        auto* c = o->GetComponent<Canvas>();
        if (!c || !c->Enabled()) continue;
        root = c;
        // The nearest overriding ancestor decides; without one the walk ends at the outermost
        // enabled canvas.
        if (c->overrideSorting && !c->IsRootCanvas()) break;
    }
    return root->sortingOrder;
}

void Canvas::FitToScreen(Vector2 screenPixels) {
    if (!IsRootCanvas()) return;
    _scaleFactor = ScaleFactorFor(screenPixels, referenceResolution);
    Object* o = GetObject();
    o->anchorMin = o->anchorMax = o->pivot = Vector2::Half();
    // An 1800 by 900 screen with an 800 by 600 reference gives scale 1.5 and a canvas of 1200 by
    // 600.
    o->sizeDelta = screenPixels / _scaleFactor;
    o->localScale = {_scaleFactor, _scaleFactor, 1};
    o->localRotation = 0;
    if (o->Parent())
        o->SetPosition(screenPixels / 2);
    else
        o->anchoredPosition = screenPixels / 2;
}

Vector2 Canvas::ScreenSize() {
    return {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}

void Canvas::OnEnable() { FitToScreen(ScreenSize()); }

void Canvas::Bind(Fields& f) {
    f("sortingOrder", sortingOrder);
    f("overrideSorting", overrideSorting);
    f("referenceResolution", referenceResolution);
}

}  // namespace Engine
