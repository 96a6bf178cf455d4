#pragma once

#include "ui/framework/UIMod.h"

namespace UI {

// The module the flying diamonds come from and go back to. While it lives it
// carries the flight of StaticData::AddDiamonWithAnim.
class DiamondPool : public LumoUI::UIMod<DiamondPool> {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _flightInstalled = false;
};

}  // namespace UI
