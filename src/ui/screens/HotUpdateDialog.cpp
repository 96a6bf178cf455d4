#include "ui/screens/HotUpdateDialog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/client/Client.h"
#include "services/update/UpdateManager.h"
#include "ui/screens/ModMenu.h"

namespace UI {

void HotUpdateDialog::Bind(Engine::Fields& f) {
    f("versionText", versionText);
    f("okButton", okButton);
}

void HotUpdateDialog::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(TEMPLATE);
}

std::string HotUpdateDialog::VersionText() {
    const GameClient::Client* client = GameClient::Client::Ins();
    // The set in place, the one this dialog announces.
    const auto* manager = LumoPlugin::Update::UpdateManager::Existing();
    std::int32_t patch = manager ? std::max(manager->PatchVersionCode(), 0) : 0;
    return "v" + (client ? client->Config.Version : std::string()) + "." + std::to_string(patch);
}

void HotUpdateDialog::Awake() {
    Engine::Ref<HotUpdateDialog> self(this);
    if (auto* button = okButton.Get())
        button->onClick.AddListener([self] {
            if (HotUpdateDialog* dialog = self.Get()) dialog->OnOkClick();
        });
}

void HotUpdateDialog::Start() {
    if (auto* label = versionText.Get()) label->text = VersionText();
}

void HotUpdateDialog::OnOkClick() {
    GameClient::Client* client = GameClient::Client::Ins();
    if (!client) {
        Engine::Log::Error("[HotUpdateDialog] no client to restart");
        return;
    }
    Engine::Log::Info("[HotUpdateDialog] the game restarts to use the patch");
    client->RestartGame();
}

}  // namespace UI
