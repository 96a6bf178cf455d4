#pragma once

#include "engine/core/Component.h"
#include "ui/framework/IUIPoolBehaviour.h"
#include "ui/framework/IUIStackBehaviour.h"

namespace LumoUI {

// The base of every screen and dialog component: all six hooks, each a no-op.
class UIBehaviour : public Engine::Component, public IUIPoolBehaviour, public IUIStackBehaviour {
public:
    void OnUISpawned() override {}
    void OnUIDespawn() override {}
    void OnUIShow(const UIArgs& /*args*/) override {}
    void OnUIClose() override {}
    void OnUIPause(bool /*cover*/) override {}
    void OnUIResume(bool /*fromCover*/) override {}
};

}  // namespace LumoUI
