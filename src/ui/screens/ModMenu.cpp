#include "ui/screens/ModMenu.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/templates/Fields.h"
#include "engine/templates/Template.h"
#include "game/GameServices.h"
#include "infra/json/JObject.h"
#include "infra/localization/LResources.h"
#include "infra/localization/LString.h"
#include "infra/localization/LanguageStartup.h"
#include "infra/localization/LocalizedDict.h"
#include "infra/localization/LocalizedUtil.h"
#include "services/client/Client.h"
#include "services/client/Defines.h"
#include "services/client/NativeModule.h"
#include "ui/screens/CommentGameDialog.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

using Engine::Log;

void ModMenu::Bind(Engine::Fields& f) {
    LumoUI::UIMod<ModMenu>::Bind(f);
    f("loading", loading);
}

void ModMenu::Awake() {
    LumoUI::UIMod<ModMenu>::Awake();
    InstallScreenServices();
    Engine::Ref<ModMenu> self(this);
    _pauseListener = Engine::Device::AddPauseListener([self](bool paused) {
        ModMenu* menu = self.Get();
        if (!paused && menu && passUpdateTime != 0) menu->CheckUpdateIfNeed();
    });
}

void ModMenu::OnDestroy() {
    Engine::Device::RemoveListener(_pauseListener);
    auto& services = Game::GameServices::Ins();
    services.Cover = {};
    services.Overlay = {};
    services.ShowTip = {};
    services.RollDiamondCounter = {};
    services.OpenRatingDialog = {};
    LumoPlugin::Localization::LocalizedDict::Ins().UnLoad();
    LumoUI::UIMod<ModMenu>::OnDestroy();
}

// The game flow opens its screens and rolls the counter through these.
void ModMenu::InstallScreenServices() {
    auto& services = Game::GameServices::Ins();
    services.Cover = [](const std::string& path) {
        if (ModMenu* menu = Ins()) menu->CoverScreen(path);
    };
    services.Overlay = [](const std::vector<std::string>& paths) {
        if (ModMenu* menu = Ins()) menu->OverlayIfBuilt(paths);
    };
    services.ShowTip = [](const std::string& text) { ShowTip(text); };
    services.RollDiamondCounter = [](std::int32_t, std::int32_t maxPerFrame) {
        if (DiamondNum* counter = DiamondNum::Ins()) counter->UpdateNumber(maxPerFrame);
    };
    services.OpenRatingDialog = [] { CommentGameDialog::Show(); };
}

void ModMenu::Start() {
    LumoPlugin::Localization::LanguageStartup::Run();
    GameClient::Client* client = GameClient::Client::Ins;
    if (!client) client = GameClient::Client::Create();
    if (UpdateManager.Init) UpdateManager.Init(client->Config.VersionCode);
    Engine::Ref<ModMenu> self(this);
    client->Init([self] {
        if (ModMenu* menu = self.Get()) menu->OnClientReady();
    });
}

// Android's back key reaches the input layer as Escape, as the desktop's does.
void ModMenu::Update() {
    if (Engine::Input::GetKeyDown(Engine::Key::Escape)) HandleBackKey();
}

void ModMenu::OnClientReady() {
    if (_clientReady) return;
    _clientReady = true;
    if (Engine::Object* screen = loading.Get()) Engine::Object::Destroy(screen);
    Cover({std::string(HALL_BOARD)});
    // The store logged why; the player learns it before playing a level that would be lost.
    if (Engine::PlayerPrefs::IsReadOnly())
        ShowTip(LumoPlugin::Localization::LocalizedUtil::ToLocalized(LumoPlugin::Localization::LString::Progress_Not_Saved));
    CheckUpdateIfNeed();
}

void ModMenu::CheckUpdateIfNeed() {
    std::int64_t now = TimeUtil::Timestamp();
    if (now - passUpdateTime <= UPDATE_CHECK_INTERVAL) return;
    if (!UpdateManager.CheckUpdate) {
        Log::Info("[ModMenu] no update manager in this build; update check skipped");
        return;
    }
    auto data = std::make_shared<LumoPlugin::Data::Json::JObject>();
    GameClient::NativeModule* native = GameClient::Client::Ins ? GameClient::Client::Ins->Native : nullptr;
    data->Add("appId", GameClient::Defines::LUMO_GAME_CENTER_APPID());
    data->Add("pkgType", native ? native->PkgType() : std::string());
    data->Add("udid", native ? native->UDID() : std::string());
    UpdateManager.CheckUpdate(data, *this);
}

void ModMenu::RestartIfUpdate() {
    if (hasPatch != 2) return;
    OpenDialog(HOT_UPDATE_DIALOG);
    hasPatch = 0;
}

void ModMenu::OnPassUpdate() {
    passUpdateTime = TimeUtil::Timestamp();
    if (hasPatch == 1) hasPatch = 2;
}

void ModMenu::OnFindMainUpdate(std::int32_t version) { OpenDialog(MAIN_PACKAGE_UPDATE_DIALOG, {version}); }

void ModMenu::OnFindPatchUpdate(const std::string& info, std::int64_t size, std::int32_t patchVersion) {
    Log::Info("Find patch: " + info + ", " + std::to_string(size));
    HotVersion = patchVersion;
    hasPatch = 1;
    if (UpdateManager.GotoPatchUpdate) UpdateManager.GotoPatchUpdate();
}

void ModMenu::OnError(const std::string& error) { Log::Error("热更新出错: " + error); }

bool ModMenu::IsBuilt(const std::string& path) {
    return LumoPlugin::Localization::LResources::Load<Engine::Template>(path) != nullptr;
}

std::shared_ptr<LumoUI::UIGroup> ModMenu::CoverScreen(const std::string& path, const LumoUI::UIArgs& args) {
    if (!IsBuilt(path)) {
        Log::Warning("[ModMenu] " + path + " is not in this build yet; nothing opened");
        return nullptr;
    }
    return Cover({path}, false, args);
}

std::shared_ptr<LumoUI::UIGroup> ModMenu::OpenDialog(const std::string& path, const LumoUI::UIArgs& args) {
    return OverlayIfBuilt({ALPHA_BG_BLOCK, path}, args);
}

std::shared_ptr<LumoUI::UIGroup> ModMenu::OverlayIfBuilt(const std::vector<std::string>& paths,
                                                         const LumoUI::UIArgs& args) {
    for (const auto& path : paths) {
        if (!IsBuilt(path)) {
            Log::Warning("[ModMenu] " + path + " is not in this build yet; nothing opened");
            return nullptr;
        }
    }
    return Overlay(paths, args);
}

void ModMenu::ShowTip(const std::string& text) {
    Log::Info("[Tip] " + text);
    CommonTip::Show(text);
}

}  // namespace UI
