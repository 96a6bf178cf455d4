#pragma once

#include "ui/widgets/UIButtonFeedback.h"

namespace UI {

// Presses a button in: its scale goes to `pressed` while held and springs back on release.
class UIButtonScale : public UIButtonFeedback {
public:
    UIButtonScale() : UIButtonFeedback({1, 1, 1}, {0.95f, 0.95f, 0.95f}, 0.1f) {}

    const Engine::Vector3& RecordedScale() const { return _scale; }

protected:
    void Record(Engine::Object& target) override;
    void TweenTo(Engine::Object& target, const Engine::Vector3* effect) override;
    void Restore(Engine::Object& target) override;

private:
    Engine::Vector3 _scale{1, 1, 1};
};

}  // namespace UI
