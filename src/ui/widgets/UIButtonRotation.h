#pragma once

#include "ui/widgets/UIButtonFeedback.h"

namespace UI {

// Tilts a button while it is held: `hover` and `pressed` are Euler angles on top of its
// own rotation (a flat UI turns about z).
class UIButtonRotation : public UIButtonFeedback {
public:
    UIButtonRotation() : UIButtonFeedback({0, 0, 0}, {0, 0, 0}, 0.2f) {}

protected:
    void Record(Engine::Object& target) override;
    void TweenTo(Engine::Object& target, const Engine::Vector3* effect) override;
    void Restore(Engine::Object& target) override;

private:
    float _rotation = 0;
};

}  // namespace UI
