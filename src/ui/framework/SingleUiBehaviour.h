#pragma once

#include "engine/core/Ref.h"
#include "ui/framework/UIBehaviour.h"

namespace LumoUI {

// A screen of which at most one is shown at a time, found through Ins() while
// it is on the stack. Ins is set before the screen's own OnUIShow runs and
// cleared after its OnUIClose, so overrides need not call the base; it also
// reads as none once the instance is destroyed without being closed.
template <class T>
class SingleUiBehaviour : public UIBehaviour {
public:
    static T* Ins() { return _ins.Get(); }

    void EnterStack(const UIArgs& args) override {
        _ins = static_cast<T*>(this);
        UIBehaviour::EnterStack(args);
    }
    void LeaveStack() override {
        UIBehaviour::LeaveStack();
        if (_ins.Get() == static_cast<T*>(this)) _ins.Reset();
    }

private:
    static inline Engine::Ref<T> _ins;
};

}  // namespace LumoUI
