#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/input/PointerHandlers.h"

namespace UI {

// What the press-feedback components share: they record the target's value on first
// start, tween towards `hover` on enter and `pressed` on down, back on exit and up, and
// put the target back when disabled, so a button hidden mid-press shows unpressed.
class UIButtonFeedback : public Engine::Component,
                         public Engine::IPointerEnterHandler,
                         public Engine::IPointerExitHandler,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler,
                         public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::Object> tweenTarget;  // its own object when unset
    Engine::Vector3 hover;
    Engine::Vector3 pressed;
    float duration = 0.2f;

    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData&) override {}

    void Bind(Engine::Fields& f) override;

protected:
    UIButtonFeedback(Engine::Vector3 hoverDefault, Engine::Vector3 pressedDefault, float durationDefault)
        : hover(hoverDefault), pressed(pressedDefault), duration(durationDefault) {}

    void Start() override;
    void OnDisable() override;

    // The recorded start value of the target's property.
    virtual void Record(Engine::Object& target) = 0;
    // Tweens the property to the value for `effect` (hover or pressed), or back to the record.
    virtual void TweenTo(Engine::Object& target, const Engine::Vector3* effect) = 0;
    // Puts the record back and stops the matching tween, if the target has one.
    virtual void Restore(Engine::Object& target) = 0;

private:
    Engine::Object* Target() const;
    // A button that cannot be pressed does not look pressed either.
    bool Responds() const;
    void Go(const Engine::Vector3* effect);

    bool _started = false;
};

}  // namespace UI
