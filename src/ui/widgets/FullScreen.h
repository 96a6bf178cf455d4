#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace UI {

// Covers the fitted screen: the safe area, or the whole game area on the sides that
// extend (a background or a dimming block reaching under the notch).
class FullScreen : public Engine::Component {
public:
    bool ExtendToTop = false;
    bool ExtendToBottom = false;
    bool ExtendToLeft = false;
    bool ExtendToRight = false;

    // The rectangle to cover in the game area's own space; empty without a ScreenFit.
    Engine::Rect Cover() const;
    void Fit();

    void Bind(Engine::Fields& f) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    Engine::Rect _last;  // in the parent's space
};

}  // namespace UI
