#pragma once

#include "engine/ui/Selectable.h"

namespace Engine {

// Raises onClick when a press is released on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // What a click does, without a pointer: for keys and tests.
    void Press();
};

}  // namespace Engine
