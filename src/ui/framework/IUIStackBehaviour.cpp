#include "ui/framework/IUIStackBehaviour.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace LumoUI {

void IUIStackBehaviour::SendShowArgs(const UIArgs& args) {
    if (!_showArgs) return;
    UIArgs copy = args;  // slots point into it while the handler runs
    std::string why = _showArgs(copy);
    if (why.empty()) return;
    auto* component = dynamic_cast<Engine::Component*>(this);
    std::string where = component && component->GetObject() ? component->GetObject()->Name() : "?";
    Engine::Log::Error("[LumoUI] OnUIShowArgs on " + where + " not called: " + why);
}

}  // namespace LumoUI
