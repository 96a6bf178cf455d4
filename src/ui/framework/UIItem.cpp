#include "ui/framework/UIItem.h"

#include <utility>

namespace LumoUI {

UIItem::UIItem(UITemplate tpl, Engine::Object* instance, Engine::Canvas* canvas)
    : Template(std::move(tpl)), Instance(instance), InstanceCanvas(canvas) {
    if (!instance) return;
    for (auto* hook : instance->GetComponents<IUIStackBehaviour>()) {
        UiStackBehaviours.push_back(hook);
        _alive.emplace_back(dynamic_cast<Engine::Component*>(hook));
    }
}

bool UIItem::InstanceExists() const {
    return Instance && !Instance->IsDestroying();
}

template <class F>
void UIItem::Each(F&& f) {
    // A hook may destroy a later component; the copy keeps the walk valid.
    auto hooks = UiStackBehaviours;
    auto alive = _alive;
    for (size_t i = 0; i < hooks.size(); ++i)
        if (alive[i]) f(*hooks[i]);
}

void UIItem::SendEnterStack(const UIArgs& args) {
    Each([&](IUIStackBehaviour& h) { h.EnterStack(args); });
}
void UIItem::SendLeaveStack() {
    Each([](IUIStackBehaviour& h) { h.LeaveStack(); });
}
void UIItem::SendBeenOverlay() {
    Each([](IUIStackBehaviour& h) { h.OnUIPause(false); });
}
void UIItem::SendDeOverlay() {
    Each([](IUIStackBehaviour& h) { h.OnUIResume(false); });
}
void UIItem::SendBeenCover() {
    Each([](IUIStackBehaviour& h) { h.OnUIPause(true); });
}
void UIItem::SendDeCover() {
    Each([](IUIStackBehaviour& h) { h.OnUIResume(true); });
}

}  // namespace LumoUI
