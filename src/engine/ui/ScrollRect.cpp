/*
 * Moves a content object under a viewport in response to drags, the wheel, inertia and normalised
 * positions. Pointer handlers record where a drag or glide starts or should end, and Update
 * carries the glide, the coast and the spring back forward frame by frame. Edges are measured in
 * the viewport's space while positions live in the space of the content's parent, so movements
 * pass through a pair of conversions. The resulting positions go through SetContentPosition, which
 * holds locked axes still and notifies listeners. Ready must hold before the conversions are used,
 * since they follow the content and its parent without checking.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/templates/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {

// Pulling past an edge moves the content less and less: a rubber band.
float RubberDelta(float overStretching, float viewSize) {
    // In a 600 view a pull of 100 shows as about 50 and one of 1000 as about 287; the result
    // approaches the view size without reaching it. The sign of the pull is kept.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target, as smooth as a tween and frame-rate independent.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // The step went past the target, seen from the side it started on. Ending exactly there, with
    // a velocity of zero, prevents swinging around the edge.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

// Takes the box around all four transformed corners, so a rotated target is measured by its
// enclosing upright rectangle.
Rect BoundsIn(const Object* space, const Object* target) {
    Vector2 corners[4];
    target->GetWorldCorners(corners);
    Affine2 toLocal = space->WorldToLocal();
    Vector2 lo = toLocal.Apply(corners[0]), hi = lo;
    for (auto& c : corners) {
        Vector2 p = toLocal.Apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

Object* ScrollRect::Viewport() const {
    if (Object* v = viewport.Get()) return v;
    return GetObject();
}

// Both conversions invert one of these matrices, so a viewport or parent scaled to zero on an axis
// must stop everything that depends on them.
bool ScrollRect::Ready() const {
    Object* c = content.Get();
    Object* v = Viewport();
    return c && v && c->Parent() && std::fabs(v->LocalToWorld().Determinant()) > 1e-12f &&
           std::fabs(c->Parent()->LocalToWorld().Determinant()) > 1e-12f;
}

Rect ScrollRect::ViewBounds() const { return Viewport()->GetRect(); }

Rect ScrollRect::ContentBounds() const {
    if (!Ready()) return {};
    Rect bounds = BoundsIn(Viewport(), content.Get());
    Rect view = ViewBounds();
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    Vector2 pivot = content->pivot;
    for (int axis = 0; axis < 2; ++axis) {
        float contentSize = axis == 0 ? bounds.width : bounds.height;
        float viewSize = axis == 0 ? view.width : view.height;
        if (contentSize >= viewSize) continue;
        // Content 400 tall with pivot y 1 in a 600 view has an excess of 200, all of it added
        // below, so its top edge stays where it was. Being at least view-sized, the bounds cannot
        // leave a gap at both ends.
        float excess = viewSize - contentSize;
        if (axis == 0) {
            bounds.x -= excess * pivot.x;
            bounds.width = viewSize;
        } else {
            bounds.y -= excess * pivot.y;
            bounds.height = viewSize;
        }
    }
    return bounds;
}

// For differences between positions, not for positions themselves.
Vector2 ScrollRect::ViewToContentParent(Vector2 viewDelta) const {
    Vector2 world = Viewport()->LocalToWorld().ApplyVector(viewDelta);
    return content->Parent()->WorldToLocal().ApplyVector(world);
}

Vector2 ScrollRect::ContentParentToView(Vector2 parentDelta) const {
    Vector2 world = content->Parent()->LocalToWorld().ApplyVector(parentDelta);
    return Viewport()->WorldToLocal().ApplyVector(world);
}

// With a view from 0 to 600 and content from -230 to 600, a delta of 300 upwards puts the lower
// edge at 70, so the offset is -70. Axes that do not scroll report 0, as does unrestricted
// movement.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewBounds(), c = ContentBounds();
    Vector2 min = c.Min() + delta, max = c.Max() + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float viewMin = Axis(view.Min(), axis), viewMax = Axis(view.Max(), axis);
        if (Axis(min, axis) > viewMin)
            Axis(offset, axis) = viewMin - Axis(min, axis);
        else if (Axis(max, axis) < viewMax)
            Axis(offset, axis) = viewMax - Axis(max, axis);
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    Object* c = content.Get();
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // Listeners hear about real changes only, and after the position is stored, so the value they
    // receive is the new one.
    if (position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    if (!Ready()) return {};
    Rect view = ViewBounds(), c = ContentBounds();
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        float span = Axis(c.Size(), axis) - Axis(view.Size(), axis);
        // A view from 0 and content from -230 with a span of 230 give 1, the top end. Without a
        // usable span the division is avoided and the answer is simply one end or the other.
        float value = span > 0.001f ? (Axis(view.Min(), axis) - Axis(c.Min(), axis)) / span
                                    : (Axis(view.Min(), axis) > Axis(c.Min(), axis) ? 1.0f : 0.0f);
        Axis(result, axis) = value;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (!Ready()) return;
    Rect view = ViewBounds(), c = ContentBounds();
    Vector2 viewDelta;
    for (int axis = 0; axis < 2; ++axis) {
        float span = Axis(c.Size(), axis) - Axis(view.Size(), axis);
        // The inverse of NormalizedPosition: 1 with a span of 230 wants the content's lower edge
        // 230 below the view's. Positions outside 0 to 1 are not clamped here.
        float wantedMin = Axis(view.Min(), axis) - Axis(position, axis) * span;
        Axis(viewDelta, axis) = wantedMin - Axis(c.Min(), axis);
    }
    SetContentPosition(content->anchoredPosition + ViewToContentParent(viewDelta));
    // A coast from before would otherwise carry the content off the position just set.
    velocity = {};
}

// Each setter passes the other axis back at its current value, since SetNormalizedPosition takes
// both.
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

// Runs on the press itself, so a moving list is caught even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !Ready()) return;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), data.position, _pointerStartLocal)) return;
    // Measured from the press, so the first move past the drag threshold is not lost.
    Vector2 pressLocal;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), data.pressPosition, pressLocal))
        _pointerStartLocal = pressLocal;
    _contentStartPosition = content->anchoredPosition;
    _dragging = true;
    // Update ignores the glide only while dragging; left on, it would pull the content to the old
    // wheel target after release.
    _wheeling = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || !IsActiveAndEnabled() || !Ready()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), data.position, local)) return;
    // Always worked out from the start of the drag, not from the last event, so the rubber band
    // corrections below do not pile up.
    Vector2 position = _contentStartPosition + ViewToContentParent(local - _pointerStartLocal);
    Vector2 offset = CalculateOffset(ContentParentToView(position - content->anchoredPosition));
    Vector2 view = ViewBounds().Size();
    if (movementType == MovementType::Elastic) {
        // Adding the whole offset would put the content back at the edge; taking the rubber part
        // off leaves it partly past. For 100 past in a 600 view the offset is -100 and the
        // correction about -50.
        Vector2 rubber;
        for (int axis = 0; axis < 2; ++axis)
            if (Axis(offset, axis) != 0)
                Axis(rubber, axis) = Axis(offset, axis) - RubberDelta(Axis(offset, axis), Axis(view, axis));
        position += ViewToContentParent(rubber);
    } else if (movementType == MovementType::Clamped) {
        position += ViewToContentParent(offset);
    }
    SetContentPosition(position);
}

// The velocity tracked during the drag is kept, and Update coasts on it from the next frame.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !Ready() || _dragging) return;
    Vector2 notches = data.scrollDelta;
    // A view that scrolls one way takes either wheel for it.
    if (vertical && !horizontal && std::fabs(notches.x) > std::fabs(notches.y)) notches = {0, -notches.x};
    if (horizontal && !vertical && std::fabs(notches.y) > std::fabs(notches.x)) notches = {-notches.y, 0};
    // Wheel away from the player shows what is above or to the left: the content moves down or right.
    Vector2 viewDelta{-notches.x * scrollSensitivity, -notches.y * scrollSensitivity};
    if (!horizontal) viewDelta.x = 0;
    if (!vertical) viewDelta.y = 0;
    Object* c = content.Get();
    // Notches add to the pending target, not to the position halfway there, so two quick notches
    // of 160 move the content 320 in all.
    Vector2 from = _wheeling ? _wheelTarget : c->anchoredPosition;
    Vector2 target = from + ViewToContentParent(viewDelta);
    // Stop at the ends rather than pull past them: a wheel has no finger to let go.
    if (movementType != MovementType::Unrestricted)
        target += ViewToContentParent(CalculateOffset(ContentParentToView(target - c->anchoredPosition)));
    // The glide does not use the velocity, so an old coast would resume once the glide ended.
    velocity = {};
    _wheelTarget = target;
    _wheeling = true;
}

Vector2 ScrollRect::WheelStep(Vector2 position, float dt) {
    // Three time constants fit into wheelSmoothTime, so about 5% of the distance is left after it.
    // The exponential gives the same path at different frame rates.
    float keep = std::exp(-dt / std::max(wheelSmoothTime / 3, 0.0001f));
    Vector2 next = _wheelTarget + (position - _wheelTarget) * keep;
    // The exponential alone never arrives. Within half a viewport unit it snaps to the target and
    // hands control back to the coast and spring.
    if (Vector2::Distance(ContentParentToView(next), ContentParentToView(_wheelTarget)) < 0.5f) {
        next = _wheelTarget;
        _wheeling = false;
    }
    return next;
}

void ScrollRect::Update() {
    if (!Ready()) return;
    float dt = Time::UnscaledDeltaTime();
    Object* c = content.Get();
    Vector2 position = c->anchoredPosition;
    if (_wheeling && !_dragging && dt > 0) {
        SetContentPosition(WheelStep(position, dt));
    } else if (!_dragging && dt > 0) {
        // With no delta, this is how far the content is already past an edge.
        Vector2 offset = CalculateOffset({});
        Vector2 parentOffset = ViewToContentParent(offset);
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? horizontal : vertical)) continue;
            float& v = Axis(velocity, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float current = Axis(position, axis);
                // The coasting velocity feeds the spring, so content that runs over an edge slows
                // and returns without a jerk.
                Axis(position, axis) = SmoothDamp(current, current + Axis(parentOffset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after a second. Below 1 unit per second it is cut to rest.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        // The coast may have crossed an edge in this step, so it is pulled back before the
        // position is stored.
        if (movementType == MovementType::Clamped)
            position += ViewToContentParent(CalculateOffset(ContentParentToView(position - c->anchoredPosition)));
        SetContentPosition(position);
    }
    // Blends in the speed of the last frame, one sixth at 60 frames per second, so a single uneven
    // frame does not decide the release speed. Without a previous position, the distance from zero
    // would count as movement.
    if (_dragging && inertia && dt > 0 && _hasPrevious) {
        Vector2 fresh = (c->anchoredPosition - _previousPosition) / dt;
        velocity = Vector2::Lerp(velocity, fresh, std::min(1.0f, dt * 10));
    }
    _previousPosition = c->anchoredPosition;
    _hasPrevious = true;
}

void ScrollRect::Bind(Fields& f) {
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("movementType", movementType);
    f("elasticity", elasticity);
    f("inertia", inertia);
    f("decelerationRate", decelerationRate);
    f("scrollSensitivity", scrollSensitivity);
    f("wheelSmoothTime", wheelSmoothTime);
}

}  // namespace Engine
