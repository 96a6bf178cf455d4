#include "ui/framework/UIGroup.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/framework/UIStack.h"

namespace LumoUI {

UIGroup::UIGroup(UIStack& stack, const std::vector<UITemplate>& templates) : Stack(&stack) {
    if (stack.CreateGroupObject) MakeContainer();
    for (const auto& tpl : templates)
        if (auto item = stack.TemplateToUIItem(tpl, Container.Get())) Items.push_back(std::move(*item));
    stack.OnUIGroupCreated(*this);
}

void UIGroup::MakeContainer() {
    Engine::Object* container = Engine::Object::Create("Group", Stack->GetObject());
    container->anchorMin = {0, 0};
    container->anchorMax = {1, 1};
    container->pivot = {0.5f, 0.5f};
    container->anchoredPosition = {};
    container->sizeDelta = {};
    Container = container;
}

void UIGroup::Despawn(bool destroy) {
    for (auto& item : Items) Stack->Despawn(item.Instance.Get(), destroy);
    if (Container) Engine::Object::Destroy(Container.Get());
    Container.Reset();
}

void UIGroup::Spawn() {
    if (Stack->CreateGroupObject && !Container) MakeContainer();
    std::vector<UIItem> fresh;
    for (auto& item : Items)
        if (auto made = Stack->TemplateToUIItem(item.Template, Container.Get()))
            fresh.push_back(std::move(*made));
    Items = std::move(fresh);
}

void UIGroup::SetActive(bool active) {
    for (auto& item : Items)
        if (item.InstanceExists()) item.Instance->SetActive(active);
}

void UIGroup::Veil(bool veiled) {
    if (veiled == _veiled) return;
    _veiled = veiled;
    if (veiled) _alphaBeforeVeil.clear();
    for (size_t i = 0; i < Items.size(); ++i) {
        UIItem& item = Items[i];
        if (!item.InstanceExists()) continue;
        auto* group = item.Instance->GetComponent<Engine::CanvasGroup>();
        if (!group) group = item.Instance->AddComponent<Engine::CanvasGroup>();
        if (veiled) {
            _alphaBeforeVeil.push_back(group->alpha);
            group->alpha = 0;
        } else {
            group->alpha = i < _alphaBeforeVeil.size() ? _alphaBeforeVeil[i] : 1.0f;
        }
    }
}

template <class F>
void UIGroup::Each(F&& f) {
    // Items are fixed for a group's life, but a hook may close this very group.
    auto items = Items;
    for (auto& item : items)
        if (item.InstanceExists()) f(item);
}

void UIGroup::SendEnterStack(const UIArgs& args) {
    Each([&](UIItem& i) { i.SendEnterStack(args); });
}
void UIGroup::SendLeaveStack() {
    Each([](UIItem& i) { i.SendLeaveStack(); });
}
void UIGroup::SendBeenOverlay() {
    Each([](UIItem& i) { i.SendBeenOverlay(); });
}
void UIGroup::SendDeOverlay() {
    Each([](UIItem& i) { i.SendDeOverlay(); });
}
void UIGroup::SendBeenCover() {
    Each([](UIItem& i) { i.SendBeenCover(); });
}
void UIGroup::SendDeCover() {
    Each([](UIItem& i) { i.SendDeCover(); });
}

}  // namespace LumoUI
