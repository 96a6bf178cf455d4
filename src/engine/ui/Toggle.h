#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class ToggleGroup;

// An on/off switch; a click flips it. In a group, turning one on turns the
// previous one off first (its onValueChanged runs before this one's).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the checkmark: enabled exactly while on
    CallbackList<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void Bind(Fields& f) override;

protected:
    void OnEnable() override;
    void Start() override { ApplyGraphic(); }  // the checkmark may be set after the toggle was made
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ApplyGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

}  // namespace Engine
