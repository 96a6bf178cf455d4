#include "ui/screens/ThemeItem.h"

#include <string>

#include "engine/templates/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "ui/screens/DifficultyBoard.h"
#include "ui/screens/ThemeUnLockDialog.h"

namespace UI {

using Game::GameController;

namespace {

void SetShown(const Engine::Ref<Engine::Object>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
template <class C>
void SetShown(const Engine::Ref<C>& component, bool shown) {
    if (auto* c = component.Get()) c->GetObject()->SetActive(shown);
}

}  // namespace

void ThemeItem::Bind(Engine::Fields& f) {
    f("themeNameText", themeNameText);
    f("lockedColor", lockedColor);
    f("themeImage", themeImage);
    f("lockImg", lockImg);
    f("unlockImg", unlockImg);
    f("themeIconBg", themeIconBg);
    f("newIcon", newIcon);
    f("mask", mask);
    f("arrow", arrow);
    f("price", price);
    f("priceText", priceText);
    f("button", button);
}

void ThemeItem::Awake() {
    if (auto* b = button.Get()) b->onClick.AddListener([this] { OnClick(); });
    if (auto* name = themeNameText.Get()) _nameMaxSize = name->resizeTextMaxSize;
}

int ThemeItem::NameFitSize(const std::string& name) {
    Engine::Text* label = themeNameText.Get();
    if (!label) return 0;
    const std::string shown = label->text;
    const int most = label->resizeTextMaxSize;
    label->text = name;
    label->resizeTextMaxSize = _nameMaxSize;
    const int size = label->ResolvedFontSize();
    label->text = shown;
    label->resizeTextMaxSize = most;
    return size;
}

void ThemeItem::SetNameMaxSize(int size) {
    if (auto* label = themeNameText.Get()) label->resizeTextMaxSize = size > 0 ? size : _nameMaxSize;
}

void ThemeItem::UpdateCell(const std::shared_ptr<Game::Theme>& theme) {
    // A recycled tile may still be fading in for the theme it showed before.
    if (auto* bg = themeIconBg.Get()) Engine::Tweens::Kill(bg);
    if (auto* picture = themeImage.Get()) Engine::Tweens::Kill(picture);
    if (auto* open = unlockImg.Get()) {
        Engine::Tweens::Kill(open);
        Engine::Tweens::Kill(open->GetObject());
    }
    SetShown(newIcon, false);
    SetShown(unlockImg, false);
    _cutTheme = theme;
    _themeName = theme ? theme->Name : std::string();
    if (!theme) return;
    // Named after its theme, so that a script or a log can point at the tile.
    GetObject()->SetName(theme->Name);
    if (auto* name = themeNameText.Get()) name->text = theme->DisplayName();
    if (auto* picture = themeImage.Get()) {
        picture->sprite = theme->Icon();
        picture->color = Engine::Color::White();
    }

    GameController* controller = GameController::Ins();
    bool unlocked = controller && controller->IsUnlock(*theme);
    if (unlocked && controller->IsCutUnLock(*theme)) {
        FadeColor();
        return;
    }
    SetShown(arrow, unlocked);
    SetShown(mask, !unlocked);
    SetShown(lockImg, !unlocked);
    SetShown(price, !unlocked);
    if (unlocked) {
        if (auto* bg = themeIconBg.Get()) bg->color = Engine::Color::White();
        SetShown(newIcon, !controller->IsPlayed(*theme));
    } else {
        if (auto* bg = themeIconBg.Get()) bg->color = lockedColor;
        if (auto* picture = themeImage.Get()) picture->sprite = theme->LockIcon();
        if (auto* label = priceText.Get()) label->text = std::to_string(theme->UnlockCost);
    }
}

void ThemeItem::FadeColor() {
    GameController* controller = GameController::Ins();
    if (auto* bg = themeIconBg.Get()) {
        bg->color = lockedColor;  // from the locked look, whatever the recycled tile showed
        Engine::Tweens::ColorTo(bg, Engine::Color::White(), FADE_SECONDS);
    }
    if (auto* picture = themeImage.Get()) {
        picture->color = {1, 1, 1, 0};
        picture->material.clear();
        Engine::Tweens::ColorTo(picture, Engine::Color::White(), FADE_SECONDS);
    }
    SetShown(lockImg, false);
    SetShown(price, false);
    SetShown(mask, false);
    SetShown(arrow, true);
    // The open lock pops where the lock was and fades with the reveal.
    if (auto* open = unlockImg.Get()) {
        open->GetObject()->SetActive(true);
        open->color = Engine::Color::White();
        open->GetObject()->localScale = {1, 1, 1};
        Engine::Ref<Engine::Object> lock = open->GetObject();
        Engine::Tweens::Fade(open, 0, FADE_SECONDS).OnComplete([lock] {
            if (lock) lock->SetActive(false);
        });
        Engine::Tweens::Scale(open->GetObject(), 1.4f, FADE_SECONDS);
    }
    if (controller && _cutTheme) {
        SetShown(newIcon, !controller->IsPlayed(*_cutTheme));
        controller->UnlockEffectShown(*_cutTheme);
    }
}

void ThemeItem::OnClick() {
    if (!_cutTheme) return;
    GameController* controller = GameController::Ins();
    if (controller && controller->IsUnlock(*_cutTheme))
        DifficultyBoard::Show(_cutTheme->Name);
    else
        ThemeUnLockDialog::Show(_cutTheme);
}

}  // namespace UI
