/*
 * Maps screen points into an object's local space by inverting its LocalToWorld. The containment
 * test builds on that, so an object that cannot be mapped contains no point.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Object.h"

namespace Engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const Object* rect, Vector2 screenPoint, Vector2& localPoint) {
    if (!rect) return false;
    Affine2 toScreen = rect->LocalToWorld();
    float det = toScreen.Determinant();
    // An object scaled to zero on an axis has no inverse map. Every failure returns before
    // localPoint is written, so the caller's value survives.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    Vector2 local = toScreen.Inverse().Apply(screenPoint);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    localPoint = local;
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const Object* rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    Rect r = rect->GetRect();
    // Inclusive edges: a press on the border of a button counts.
    return local.x >= r.x && local.y >= r.y && local.x <= r.x + r.width && local.y <= r.y + r.height;
}

}  // namespace Engine
