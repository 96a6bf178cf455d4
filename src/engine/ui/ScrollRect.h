#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/CallbackList.h"

namespace Engine {

// Drags a content rectangle inside a viewport, coasts after release, and springs
// back (elastic) or stops (clamped) at the edges. Normalised position 0 is the
// left or bottom end, 1 the right or top end.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType : std::int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<Object> content;
    Ref<Object> viewport;  // its own object when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second of coasting
    Vector2 velocity;                 // of the content's position, per second
    float scrollSensitivity = 160;    // view units a wheel notch moves the content
    float wheelSmoothTime = 0.15f;    // seconds a wheel step takes to settle, roughly

    CallbackList<Vector2> onValueChanged;  // the normalised position

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    void StopMovement() {
        velocity = {};
        _wheeling = false;
    }
    bool IsDragging() const { return _dragging; }

    Object* Viewport() const;
    // The viewport's and the content's rectangles in the viewport's local space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    // The wheel glides the content a few notches on, never past its ends.
    void OnScroll(PointerEventData& data) override;

    void Bind(Fields& f) override;

protected:
    void Update() override;

private:
    // How far the content must move (viewport units) to sit inside the view after moving by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    // Content positions are in its parent's space; drags and bounds in the viewport's.
    Vector2 ViewToContentParent(Vector2 viewDelta) const;
    Vector2 ContentParentToView(Vector2 parentDelta) const;
    void SetContentPosition(Vector2 position);
    bool Ready() const;
    // One frame of the glide towards _wheelTarget.
    Vector2 WheelStep(Vector2 position, float dt);

    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _previousPosition;
    bool _hasPrevious = false;
    bool _wheeling = false;
    Vector2 _wheelTarget;  // where the wheel takes the content, in its parent's space
};

}  // namespace Engine
