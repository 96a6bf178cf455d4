#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/CallbackList.h"

#include "engine/core/Component.h"

namespace Engine {

class Graphic;

// The pointer states of a control and its look in each. Press feedback beyond the
// colour tint (scale, offset) listens to onStateChanged or to the pointer itself.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State : std::int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };
    enum class Transition : std::int32_t { None = 0, ColorTint = 1 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // the graphic on this object when unset
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);

    CallbackList<State> onStateChanged;

    // Own flag and every canvas group above.
    bool IsInteractable() const;
    State CurrentState() const { return _state; }
    void SetInteractable(bool value);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void Bind(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RefreshState();

private:
    Graphic* Target() const;
    void Apply(State state);

    State _state = State::Normal;
    bool _pressed = false;
    bool _hovered = false;
};

}  // namespace Engine
