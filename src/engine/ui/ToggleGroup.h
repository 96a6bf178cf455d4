#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Toggle;

// At most one toggle on; exactly one unless allowSwitchOff.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones that are on
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

    void Bind(Fields& f) override;

protected:
    // Without switch-off, a group that starts with none on turns its first one on.
    void Start() override;

private:
    friend class Toggle;
    // Turns every other member off, with their notifications.
    void TurnOthersOff(Toggle* on, bool notify);
    std::vector<Toggle*> Members() const;

    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace Engine
