#include "ui/screens/ModMenu.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/templates/Fields.h"
#include "engine/templates/Template.h"
#include "infra/localization/LResources.h"
#include "infra/localization/LString.h"
#include "infra/localization/LanguageStartup.h"
#include "infra/localization/LocalizedDict.h"
#include "infra/localization/LocalizedUtil.h"
#include "json/JObject.h"
#include "services/backend/BackendLog.h"
#include "services/backend/LumoGameCenter.h"
#include "services/client/Client.h"
#include "services/client/Defines.h"
#include "services/client/NativeModule.h"
#include "services/update/MainPakIndex.h"
#include "services/update/UpdateManager.h"
#include "ui/screens/MainPackageUpdateDialog.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/TimeUtil.h"

namespace UI {

using Engine::Log;
using LumoPlugin::Update::UpdateManager;

namespace {
// As a float prints for the player's log: 1.5, 2048.
std::string SizeText(float size) {
    std::string text = std::to_string(size);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
}  // namespace

void ModMenu::Bind(Engine::Fields& f) {
    LumoUI::UIMod<ModMenu>::Bind(f);
    f("loading", loading);
}

void ModMenu::Awake() {
    LumoUI::UIMod<ModMenu>::Awake();
    Engine::Ref<ModMenu> self(this);
    _pauseListener = Engine::Device::AddPauseListener([self](bool paused) {
        ModMenu* menu = self.Get();
        if (!paused && menu && passUpdateTime() != 0) menu->CheckUpdateIfNeed();
    });
}

void ModMenu::OnDestroy() {
    Engine::Device::RemoveListener(_pauseListener);
    if (UpdateManager* manager = UpdateManager::Existing()) manager->ForgetListener(this);
    LumoPlugin::Localization::LocalizedDict::Ins().UnLoad();
    LumoUI::UIMod<ModMenu>::OnDestroy();
}

void ModMenu::Start() {
    LumoPlugin::Localization::LanguageStartup::Run();
    GameClient::Client* client = GameClient::Client::Ins();
    if (!client) client = GameClient::Client::Create();
    UpdateManager::Ins()->Init(client->Config.VersionCode);
    Engine::Ref<ModMenu> self(this);
    client->Init([self] {
        if (ModMenu* menu = self.Get()) menu->OnClientReady();
    });
}

// Android's back key reaches the input layer as Escape, as the desktop's does.
void ModMenu::Update() {
    if (Engine::Input::GetKeyDown(Engine::Key::Escape)) HandleBackKey();
    TellIfNotSaving();
}

void ModMenu::TellIfNotSaving() {
    if (!_clientReady) return;
    // The store logged why; the player learns it before playing on with progress that would be lost.
    std::uint64_t failures = Engine::PlayerPrefs::SavingFailures();
    if (failures == _toldSavingFailures) return;
    _toldSavingFailures = failures;
    ShowTip(LumoPlugin::Localization::LocalizedUtil::ToLocalized(LumoPlugin::Localization::LString::Progress_Not_Saved));
}

void ModMenu::OnClientReady() {
    if (_clientReady) return;
    _clientReady = true;
    if (Engine::Object* screen = loading.Get()) Engine::Object::Destroy(screen);
    Cover({std::string(HALL_BOARD)});
    TellIfNotSaving();
    CheckUpdateIfNeed();
}

void ModMenu::CheckUpdateIfNeed() {
    // Offline there is nobody to ask; the session said so once.
    if (!LumoPlugin::LumoGameCenter::HasBackend()) return;
    std::int64_t now = TimeUtil::Timestamp();
    if (now - passUpdateTime() <= UPDATE_CHECK_INTERVAL) return;
    auto data = std::make_shared<LumoPlugin::Data::Json::JObject>();
    GameClient::NativeModule* native = GameClient::Client::Ins() ? GameClient::Client::Ins()->Native : nullptr;
    data->Add("appId", GameClient::Defines::LUMO_GAME_CENTER_APPID());
    data->Add("pkgType", native ? native->PkgType() : std::string());
    data->Add("udid", native ? native->UDID() : std::string());
    UpdateManager::Ins()->CheckUpdate(LumoPlugin::LumoGameCenter::CheckUpdateURL(), data, this);
}

void ModMenu::RestartIfUpdate() {
    if (hasPatch != 2) return;
    OpenDialog(HOT_UPDATE_DIALOG);
    hasPatch = 0;
}

void ModMenu::OnPassUpdate() {
    passUpdateTime() = TimeUtil::Timestamp();
    if (hasPatch == 1) hasPatch = 2;
}

void ModMenu::OnFindMainUpdate(const LumoPlugin::Update::MainPakIndex& mainPakIndex) {
    MainPackageUpdateDialog::Show(mainPakIndex.Version);
}

void ModMenu::OnFindPatchUpdate(const std::string& info, float size, std::int32_t patchVersion) {
    Log::Info("Find patch: " + info + ", " + SizeText(size));
    HotVersion = patchVersion;
    hasPatch = 1;
    _loggedPatch = 0;
    UpdateManager::Ins()->GotoPatchUpdate();
}

void ModMenu::OnPatchDownloadProgress(const std::string& patchName, float currentProgress, std::int32_t currentPatch,
                                      std::int32_t totalPatch) {
    if (currentProgress < 1.0f || currentPatch == _loggedPatch) return;
    _loggedPatch = currentPatch;
    Log::Info("[ModMenu] patch " + std::to_string(currentPatch) + "/" + std::to_string(totalPatch) + " done: " +
              patchName);
}

void ModMenu::OnPatchDownloadFail(const std::string& error) {
    Log::Warning("[ModMenu] patch download failed: " + error);
    hasPatch = 0;
}

// The check gets no answer most often because the backend cannot be reached: told once a run.
void ModMenu::OnError(const std::string& error) { LumoPlugin::BackendLog::NoAnswer("热更新出错: " + error); }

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
