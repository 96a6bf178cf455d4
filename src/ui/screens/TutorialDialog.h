#pragma once

#include "engine/core/Ref.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class PageView;
class Toggle;
}  // namespace Engine

namespace UI {

// How to play: two pages to swipe between, with a switch for each below them.
// The switches follow the pages, and tapping one slides to its page.
class TutorialDialog : public LumoUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/TutorialDialog";
    static constexpr float SCROLL_SECONDS = 0.2f;

    Engine::Ref<Engine::PageView> Scroller;
    Engine::Ref<Engine::Toggle> toggleLeft;
    Engine::Ref<Engine::Toggle> toggleRight;

    static void Show();

    void OnUIShow(const LumoUI::UIArgs& args) override;
    void OnScrollPositionChanged(double position);
    void OnToggleLeftClick(bool on);
    void OnToggleRightClick(bool on);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
