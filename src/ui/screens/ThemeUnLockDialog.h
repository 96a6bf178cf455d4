#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/RewardRules.h"
#include "game/Theme.h"
#include "ui/framework/SingleUiBehaviour.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace UI {

// A locked theme on offer: bought with diamonds, or, at the one price littleValue,
// unlocked by three rewarded videos watched over any number of visits.
class ThemeUnLockDialog : public LumoUI::SingleUiBehaviour<ThemeUnLockDialog> {
public:
    static constexpr const char* TEMPLATE = "UI/ThemeUnLockDialog";
    static constexpr const char* PLACEMENT = "UnlockTheme";
    static constexpr const char* LOCK_MATERIAL = "LockTheme";
    static constexpr int VIDEOS_TO_UNLOCK = Game::VIDEOS_TO_UNLOCK;

    Engine::Ref<Engine::Text> themeName;
    Engine::Ref<Engine::Text> unlockCostlbl;
    Engine::Ref<Engine::Text> watchedVideoTimeslbl;
    Engine::Ref<Engine::Image> themeImage;
    Engine::Ref<Engine::Object> unlockBtn;
    Engine::Ref<Engine::Object> threeAdTimesBtn;
    Engine::Ref<Engine::Object> unlockBtnPos;
    std::int32_t littleValue = 380;

    ThemeUnLockDialog() { SetShowArgsHandler(&ThemeUnLockDialog::OnUIShowArgs); }

    static void Show(const std::shared_ptr<Game::Theme>& theme);

    // The show hook with its one argument, the theme.
    void OnUIShowArgs(std::shared_ptr<Game::Theme> theme);
    void OnUnLockBtnClick();
    void OnFreeUnlockBtnClick();

    const std::shared_ptr<Game::Theme>& Theme() const { return _cutTheme; }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;

private:
    void ShowWatched();
    void OnVideoWatched();
    void Close();

    std::shared_ptr<Game::Theme> _cutTheme;
};

}  // namespace UI
