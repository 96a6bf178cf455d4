#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunValue.h"
#include "ui/framework/UIBehaviour.h"

namespace LumoUI {

// A screen of which at most one is shown at a time, found through Ins() while
// it is on the stack. Ins is set before the screen's own OnUIShow runs and
// cleared after its OnUIClose, so overrides need not call the base; it also
// reads as none once the instance is destroyed without being closed.
template <class T>
class SingleUiBehaviour : public UIBehaviour {
public:
    static T* Ins() { return Instance().Get(); }

    void EnterStack(const UIArgs& args) override {
        Instance() = static_cast<T*>(this);
        UIBehaviour::EnterStack(args);
    }
    void LeaveStack() override {
        UIBehaviour::LeaveStack();
        if (Instance().Get() == static_cast<T*>(this)) Instance().Reset();
    }

private:
    static Engine::Ref<T>& Instance() { return Engine::RunValue<SingleUiBehaviour<T>, Engine::Ref<T>>::Get(); }
};

}  // namespace LumoUI
