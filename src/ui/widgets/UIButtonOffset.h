#pragma once

#include "engine/core/Vector2.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace UI {

// Nudges a button while it is held: `hover` and `pressed` are added to its position.
class UIButtonOffset : public UIButtonFeedback {
public:
    UIButtonOffset() : UIButtonFeedback({0, 0, 0}, {2, -2, 0}, 0.2f) {}

protected:
    void Record(Engine::Object& target) override;
    void TweenTo(Engine::Object& target, const Engine::Vector3* effect) override;
    void Restore(Engine::Object& target) override;

private:
    Engine::Vector2 _position;
};

}  // namespace UI
