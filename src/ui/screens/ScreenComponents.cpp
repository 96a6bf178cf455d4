#include "ui/screens/ScreenComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "ui/screens/AdController.h"
#include "ui/screens/CommentGameDialog.h"
#include "ui/screens/DailyBonusDialog.h"
#include "ui/screens/DailyItem.h"
#include "ui/screens/DiamondNotEnoughDialog.h"
#include "ui/screens/DifficultyBoard.h"
#include "ui/screens/FreeDiamond.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HotUpdateDialog.h"
#include "ui/screens/LeaderboardPanel.h"
#include "ui/screens/LoadingItem.h"
#include "ui/screens/LoadingProgress.h"
#include "ui/screens/MainPackageUpdateDialog.h"
#include "ui/screens/MenuBackBtn.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/SettingDialog.h"
#include "ui/screens/SettingToggle.h"
#include "ui/screens/StarGroup.h"
#include "ui/screens/ThemeBoard.h"
#include "ui/screens/ThemeItem.h"
#include "ui/screens/ThemeItemController.h"
#include "ui/screens/ThemeToggle.h"
#include "ui/screens/ThemeUnLockDialog.h"
#include "ui/screens/TutorialDialog.h"
#include "ui/screens/TutorialPage.h"

namespace UI {

void RegisterScreenComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ModMenu>("ModMenu");
    ComponentRegistry::Register<HallBoard>("HallBoard");
    ComponentRegistry::Register<AdController>("AdController");
    ComponentRegistry::Register<FreeDiamond>("FreeDiamond");
    ComponentRegistry::Register<DiamondNotEnoughDialog>("DiamondNotEnoughDialog");
    ComponentRegistry::Register<HotUpdateDialog>("HotUpdateDialog");
    ComponentRegistry::Register<LeaderboardPanel>("LeaderboardPanel");
    ComponentRegistry::Register<LoadingItem>("LoadingItem");
    ComponentRegistry::Register<LoadingProgress>("LoadingProgress");
    ComponentRegistry::Register<MainPackageUpdateDialog>("MainPackageUpdateDialog");
    ComponentRegistry::Register<MenuBackBtn>("MenuBackBtn");
    ComponentRegistry::Register<SettingDialog>("SettingDialog");
    ComponentRegistry::Register<SettingToggle>("SettingToggle");
    ComponentRegistry::Register<TutorialDialog>("TutorialDialog");
    ComponentRegistry::Register<TutorialPage>("TutorialPage");
    ComponentRegistry::Register<CommentGameDialog>("CommentGameDialog");
    ComponentRegistry::Register<StarGroup>("StarGroup");
    ComponentRegistry::Register<Star>("Star");
    ComponentRegistry::Register<ThemeBoard>("ThemeBoard");
    ComponentRegistry::Register<ThemeItem>("ThemeItem");
    ComponentRegistry::Register<ThemeItemController>("ThemeItemController");
    ComponentRegistry::Register<ThemeToggle>("ThemeToggle");
    ComponentRegistry::Register<DifficultyBoard>("DifficultyBoard");
    ComponentRegistry::Register<ThemeUnLockDialog>("ThemeUnLockDialog");
    ComponentRegistry::Register<DailyBonusDialog>("DailyBonusDialog");
    ComponentRegistry::Register<DailyItem>("DailyItem");
    // The unlock dialog draws the theme's picture with this material: its grey look.
    Engine::Image::AddGreyscaleMaterial(ThemeUnLockDialog::LOCK_MATERIAL);
}

}  // namespace UI
