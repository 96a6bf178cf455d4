#include "ui/framework/UIStack.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "ui/framework/IBackKeyHandler.h"

namespace LumoUI {

void UIStack::Awake() {
    ThisCanvas = GetObject()->GetComponent<Engine::Canvas>();
}

void UIStack::Bind(Engine::Fields& f) {
    f("CreateGroupObject", CreateGroupObject);
    f("CreateCanvasPerObject", CreateCanvasPerObject);
    f("CanvasSortOffset", CanvasSortOffset);
}

std::shared_ptr<UIGroup> UIStack::Cover(const std::vector<UITemplate>& templates, bool /*destroyBefore*/,
                                        const UIArgs& args) {
    if (!Pages.empty()) {
        auto below = Pages.back();
        below->SendBeenCover();
        below->SetActive(false);
    }
    auto page = std::make_shared<UIPage>();
    Pages.push_back(page);
    auto group = std::make_shared<UIGroup>(*this, templates);
    page->Groups.push_back(group);
    UpdateCanvasOrder();
    group->SendEnterStack(args);
    return group;
}

std::shared_ptr<UIGroup> UIStack::Overlay(const std::vector<UITemplate>& templates, const UIArgs& args) {
    if (Pages.empty()) Pages.push_back(std::make_shared<UIPage>());
    auto page = Pages.back();
    if (auto below = page->Last()) {
        below->SendBeenOverlay();
        // A dialog under a dialog; the page's own screen stays in view under the dimming.
        if (page->Groups.size() > 1) below->Veil(true);
    }
    auto group = std::make_shared<UIGroup>(*this, templates);
    page->Groups.push_back(group);
    UpdateCanvasOrder();
    group->SendEnterStack(args);
    return group;
}

void UIStack::Back(bool destroy) {
    if (Pages.empty()) {
        Engine::Log::Error("没有任何界面可以回退");
        return;
    }
    auto page = Pages.back();
    if (auto group = page->Last()) {
        group->SendLeaveStack();
        group->Despawn(destroy);
        page->Remove(group);
    }
    if (auto last = page->Last()) {
        last->Veil(false);
        last->SendDeOverlay();
        UpdateCanvasOrder();
        return;
    }
    PopPage(page);
    if (Pages.empty()) return;
    Uncover(Pages.back());
    UpdateCanvasOrder();
}

void UIStack::BackTo(const std::shared_ptr<UIGroup>& group, bool destroy) {
    if (Pages.empty()) {
        Engine::Log::Error("fail");
        return;
    }
    bool uncovered = false;
    bool leftPageNonEmpty = false;
    while (Pages.back()->Last() != group) {
        auto page = Pages.back();
        if (auto last = page->Last()) {
            last->SendLeaveStack();
            last->Despawn(destroy);
            page->Remove(last);
        }
        leftPageNonEmpty = !page->Empty();
        if (page->Empty()) {
            PopPage(page);
            if (Pages.empty()) return;
            uncovered = true;
        }
    }
    if (uncovered) Uncover(Pages.back());
    if (leftPageNonEmpty && group) {
        group->Veil(false);
        group->SendDeOverlay();
    }
    UpdateCanvasOrder();
}

bool UIStack::HandleBackKey() {
    auto group = TopGroup();
    if (!group) return false;
    for (auto item = group->Items.rbegin(); item != group->Items.rend(); ++item) {
        if (!item->InstanceExists()) continue;
        for (IBackKeyHandler* handler : item->Instance->GetComponentsInChildren<IBackKeyHandler>()) {
            auto* component = dynamic_cast<Engine::Component*>(handler);
            if (component && component->IsActiveAndEnabled() && handler->OnBackKey()) return true;
        }
    }
    // A group laid over a page is a dialog: back closes it, as its back button would.
    if (TopPage()->Groups.size() < 2) return false;
    Back(true);
    return true;
}

void UIStack::UpdateCanvasOrder() {
    if (!CreateCanvasPerObject || Pages.empty()) return;
    // A stack added in code may get its canvas after it woke.
    if (!ThisCanvas) ThisCanvas = GetObject()->GetComponent<Engine::Canvas>();
    int base = ThisCanvas ? ThisCanvas->sortingOrder : 0;
    int i = 0;
    for (auto& group : *Pages.back()) {
        for (auto& item : *group) {
            if (!item.InstanceExists() || !item.Instance->ActiveSelf()) continue;
            if (Engine::Canvas* canvas = item.InstanceCanvas.Get()) {
                canvas->overrideSorting = true;
                canvas->sortingOrder = base + CanvasSortOffset * i;
            }
            ++i;
        }
    }
}

std::optional<UIItem> UIStack::TemplateToUIItem(const UITemplate& tpl, Engine::Object* container) {
    Engine::Object* instance = Spawn(tpl);
    if (!instance) return std::nullopt;
    if (container) instance->SetParent(container, true);
    Engine::Canvas* canvas = nullptr;
    if (CreateCanvasPerObject) {
        canvas = instance->GetComponent<Engine::Canvas>();
        if (!canvas) canvas = instance->AddComponent<Engine::Canvas>();
    }
    return UIItem(tpl, instance, canvas);
}

void UIStack::PopPage(const std::shared_ptr<UIPage>& page) {
    auto it = std::find(Pages.begin(), Pages.end(), page);
    if (it != Pages.end()) Pages.erase(it);
}

// Shown again before anyone is told, so resume hooks see their screen active.
void UIStack::Uncover(const std::shared_ptr<UIPage>& page) {
    page->SetActive(true);
    page->SendDeCover();
}

}  // namespace LumoUI
