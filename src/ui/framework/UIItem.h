#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "ui/framework/IUIStackBehaviour.h"
#include "ui/framework/UIPoolObjList.h"

namespace LumoUI {

// One instance inside a group, with the hook components of its root object
// (children's are not told) as they were when the item was made.
class UIItem {
public:
    UIItem(UITemplate tpl, Engine::Object* instance, Engine::Canvas* canvas);

    UITemplate Template;
    Engine::Ref<Engine::Object> Instance;
    Engine::Ref<Engine::Canvas> InstanceCanvas;  // none unless the stack gives each instance one
    std::vector<IUIStackBehaviour*> UiStackBehaviours;

    // Still there and not on its way out.
    bool InstanceExists() const;

    void SendEnterStack(const UIArgs& args);
    void SendLeaveStack();
    void SendBeenOverlay();
    void SendDeOverlay();
    void SendBeenCover();
    void SendDeCover();

private:
    // Calls f on each hook component still alive, in component order.
    template <class F>
    void Each(F&& f);

    std::vector<Engine::Ref<Engine::Component>> _alive;  // one per UiStackBehaviours entry
};

}  // namespace LumoUI
