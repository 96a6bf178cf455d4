/*
 * Showing and resuming both lead to one fade on the shared Black, and without a Black the screen
 * simply appears.
 */
#include "ui/widgets/UIFadeIn.h"

#include "engine/templates/Fields.h"
#include "ui/widgets/Black.h"

namespace UI {

namespace {

void FadeIn() {
    if (auto* black = Black::Ins()) black->FadeIn(UIFadeIn::FADE_SECONDS);
}

}  // namespace

void UIFadeIn::Bind(Engine::Fields& f) { f("onlyOnResume", onlyOnResume); }

void UIFadeIn::OnUIShow(const LumoUI::UIArgs& args) {
    LumoUI::UIBehaviour::OnUIShow(args);
    // With onlyOnResume set, the first fade waits for a covering screen to close.
    if (!onlyOnResume) FadeIn();
}

void UIFadeIn::OnUIResume(bool fromCover) {
    LumoUI::UIBehaviour::OnUIResume(fromCover);
    if (fromCover) FadeIn();
}

}  // namespace UI
