#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"

namespace UI {

// Shows or hides another object when its button is clicked (a panel's open and close buttons).
class UIButtonActivate : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::Object> target;
    bool state = true;

    void OnPointerClick(Engine::PointerEventData& data) override;
    void Bind(Engine::Fields& f) override;
};

}  // namespace UI
