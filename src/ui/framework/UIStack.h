#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "ui/framework/UIGroup.h"
#include "ui/framework/UIPage.h"
#include "ui/framework/UIPool.h"

namespace LumoUI {

// The screens on show: a stack of pages, each a list of groups. Cover starts a
// new page and hides the one below; Overlay lays a group over the top page and
// leaves it visible; Back closes the top group. Every step is reported to the
// instances' hook components. Put it on an object with a Canvas: that canvas's
// order is the base of every instance's order.
class UIStack : public UIPool {
public:
    bool CreateGroupObject = true;
    bool CreateCanvasPerObject = true;
    int CanvasSortOffset = 20;

    Engine::Ref<Engine::Canvas> ThisCanvas;
    std::vector<std::shared_ptr<UIPage>> Pages;  // back() is on screen

    // destroyBefore is accepted for callers' sake and does nothing.
    std::shared_ptr<UIGroup> Cover(const std::vector<UITemplate>& templates, bool destroyBefore = false,
                                   const UIArgs& args = {});
    std::shared_ptr<UIGroup> Overlay(const std::vector<UITemplate>& templates, const UIArgs& args = {});
    void Back(bool destroy = true);
    // Closes groups until group is on top; a group not on the stack clears it.
    void BackTo(const std::shared_ptr<UIGroup>& group, bool destroy = true);
    // The back key, for the top group: the first active IBackKeyHandler of its
    // instances that takes it (topmost instance first, depth first inside each);
    // a dialog that no handler answers for is closed. False when nothing happened.
    bool HandleBackKey();
    void UpdateCanvasOrder();
    // Spawns the template, moves it under container (when given) and gives it its canvas.
    // Null when the template cannot be instanced.
    std::optional<UIItem> TemplateToUIItem(const UITemplate& tpl, Engine::Object* container);

    UIPage* TopPage() const { return Pages.empty() ? nullptr : Pages.back().get(); }
    std::shared_ptr<UIGroup> TopGroup() const { return Pages.empty() ? nullptr : Pages.back()->Last(); }

    // Called for every new group once its instances exist, before any is shown.
    virtual void OnUIGroupCreated(UIGroup& /*group*/) {}

    void Bind(Engine::Fields& f) override;

protected:
    // Subclasses overriding Awake call this first.
    void Awake() override;

private:
    void PopPage(const std::shared_ptr<UIPage>& page);
    void Uncover(const std::shared_ptr<UIPage>& page);
};

}  // namespace LumoUI
