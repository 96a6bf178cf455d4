#include "ui/screens/MainPackageUpdateDialog.h"

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "json/JObject.h"
#include "services/update/MainPakIndex.h"
#include "services/update/UpdateManager.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/ServerConfig.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

using LumoPlugin::Update::MainPakIndex;
using LumoPlugin::Update::UpdateManager;

void MainPackageUpdateDialog::Bind(Engine::Fields& f) {
    f("versionText", versionText);
    f("updateButton", updateButton);
    f("closeButton", closeButton);
}

bool MainPackageUpdateDialog::Show(std::int32_t newVersion) {
    if (!(*ServerConfig::Get())[SERVER_SWITCH]->OptBool(true)) return false;
    Game::GameController* controller = Game::GameController::Ins();
    Engine::DateTime today = Engine::Clock::LocalNow();
    if (controller && TimeUtil::CompareDates(today, controller->LastShowMainUpdateTime) <= 0) return false;
    ModMenu* menu = ModMenu::Ins();
    if (!menu || !menu->OpenDialog(TEMPLATE, {newVersion})) return false;
    if (controller) controller->MainUpdateShown(Engine::DateTime{today.year, today.month, today.day});
    return true;
}

std::string MainPackageUpdateDialog::VersionText(std::int32_t newVersion) {
    return " v" + MainPakIndex::VersionName(newVersion);
}

void MainPackageUpdateDialog::Awake() {
    Engine::Ref<MainPackageUpdateDialog> self(this);
    if (auto* button = updateButton.Get())
        button->onClick.AddListener([self] {
            if (MainPackageUpdateDialog* dialog = self.Get()) dialog->OnUpdateClick();
        });
    if (auto* button = closeButton.Get())
        button->onClick.AddListener([self] {
            if (MainPackageUpdateDialog* dialog = self.Get()) dialog->OnCloseClick();
        });
}

void MainPackageUpdateDialog::OnUIShowArgs(std::int32_t newVersion) {
    if (auto* label = versionText.Get()) label->text = VersionText(newVersion);
}

void MainPackageUpdateDialog::OnUpdateClick() {
    if (UpdateManager* manager = UpdateManager::Existing()) manager->GoToMainUpdate();
}

void MainPackageUpdateDialog::OnCloseClick() {
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

}  // namespace UI
