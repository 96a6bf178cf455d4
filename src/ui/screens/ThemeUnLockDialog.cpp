#include "ui/screens/ThemeUnLockDialog.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "ui/framework/UIMod.h"
#include "ui/screens/DiamondNotEnoughDialog.h"
#include "ui/screens/ModMenu.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/RewardVideo.h"

namespace UI {

using Game::GameController;

namespace {

// The button itself, or the first one below the object.
Engine::Button* ButtonOf(const Engine::Ref<Engine::Object>& holder) {
    return holder ? holder->GetComponentInChildren<Engine::Button>(true) : nullptr;
}

}  // namespace

void ThemeUnLockDialog::Show(const std::shared_ptr<Game::Theme>& theme) {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(TEMPLATE, {theme});
}

void ThemeUnLockDialog::Bind(Engine::Fields& f) {
    f("themeName", themeName);
    f("unlockCostlbl", unlockCostlbl);
    f("watchedVideoTimeslbl", watchedVideoTimeslbl);
    f("themeImage", themeImage);
    f("unlockBtn", unlockBtn);
    f("threeAdTimesBtn", threeAdTimesBtn);
    f("unlockBtnPos", unlockBtnPos);
    f("littleValue", littleValue);
}

void ThemeUnLockDialog::Awake() {
    if (auto* button = ButtonOf(unlockBtn)) button->onClick.AddListener([this] { OnUnLockBtnClick(); });
    if (auto* button = ButtonOf(threeAdTimesBtn)) button->onClick.AddListener([this] { OnFreeUnlockBtnClick(); });
}

void ThemeUnLockDialog::OnUIShowArgs(std::shared_ptr<Game::Theme> theme) {
    _cutTheme = std::move(theme);
    if (!_cutTheme) {
        Engine::Log::Error("[ThemeUnLockDialog] opened without a theme");
        return;
    }
    if (auto* label = unlockCostlbl.Get()) label->text = std::to_string(_cutTheme->UnlockCost);
    ShowWatched();
    if (auto* label = themeName.Get()) label->text = _cutTheme->DisplayName();
    if (auto* picture = themeImage.Get()) {
        picture->sprite = _cutTheme->Icon();
        picture->material = LOCK_MATERIAL;
    }
    bool byVideo = _cutTheme->UnlockCost == littleValue;
    if (auto* video = threeAdTimesBtn.Get()) video->SetActive(byVideo);
    if (Engine::Object* buy = unlockBtn.Get(); buy && !byVideo && unlockBtnPos)
        buy->SetPosition(unlockBtnPos->Position());
}

void ThemeUnLockDialog::ShowWatched() {
    GameController* controller = GameController::Ins();
    if (auto* label = watchedVideoTimeslbl.Get(); label && controller && _cutTheme)
        label->text = std::to_string(controller->GetLookedTimes(*_cutTheme)) + "/" + std::to_string(VIDEOS_TO_UNLOCK);
}

void ThemeUnLockDialog::OnUnLockBtnClick() {
    GameController* controller = GameController::Ins();
    if (!controller || !_cutTheme) return;
    switch (controller->BuyTheme(*_cutTheme)) {
        case GameController::UnlockState::Succeed:
            AudioManager::PlaySfx("Audio/theme_unlock");
            Close();
            break;
        case GameController::UnlockState::NeedMoney: DiamondNotEnoughDialog::Show(); break;
        case GameController::UnlockState::AlreadyUnlock: ModMenu::ShowTip("The theme has already unlock."); break;
    }
}

void ThemeUnLockDialog::OnFreeUnlockBtnClick() {
    if (!_cutTheme) return;
    Engine::Ref<ThemeUnLockDialog> self = this;
    std::shared_ptr<Game::Theme> theme = _cutTheme;
    RewardVideo::Show(PLACEMENT, [self, theme] {
        // A video that ends after its dialog was closed, or reopened for another theme, counts
        // for nothing: the player left the offer.
        if (self && self->GetObject()->ActiveInHierarchy() && self->_cutTheme == theme) self->OnVideoWatched();
    });
}

void ThemeUnLockDialog::OnVideoWatched() {
    GameController* controller = GameController::Ins();
    if (!controller || !_cutTheme) return;
    bool unlocked = controller->WatchedThemeVideo(*_cutTheme);
    ShowWatched();
    if (Engine::Object* video = threeAdTimesBtn.Get()) {
        Engine::Tweens::Kill(video);
        video->localScale = {1, 1, 1};
        auto pulse = Engine::Tweens::NewSequence();
        pulse.Append(Engine::Tweens::Scale(video, 1.2f, 0.25f));
        pulse.Append(Engine::Tweens::Scale(video, 1.0f, 0.25f));
    }
    if (unlocked) Close();
}

void ThemeUnLockDialog::Close() {
    if (auto* module = GetObject()->GetComponentInParent<LumoUI::UIMod<>>()) module->Back(true);
}

}  // namespace UI
