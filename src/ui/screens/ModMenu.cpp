#include "ui/screens/ModMenu.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/templates/Fields.h"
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

void ModMenu::Awake() { LumoUI::UIMod<ModMenu>::Awake(); }

void ModMenu::OnDestroy() {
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
    auto data = std::make_shared<LumoPlugin::Data::Json::JObject>();
    GameClient::NativeModule* native = GameClient::Client::Ins() ? GameClient::Client::Ins()->Native : nullptr;
    data->Add("appId", GameClient::Defines::LUMO_GAME_CENTER_APPID());
    data->Add("pkgType", native ? native->PkgType() : std::string());
    data->Add("udid", native ? native->UDID() : std::string());
    UpdateManager::Ins()->CheckUpdateIfDue(LumoPlugin::LumoGameCenter::CheckUpdateURL(), data, this);
}

void ModMenu::RestartIfUpdate() {
    UpdateManager* manager = UpdateManager::Existing();
    if (!manager || manager->State() != LumoPlugin::Update::UpdateState::Ready) return;
    OpenDialog(HOT_UPDATE_DIALOG);
    manager->Announced();
}

void ModMenu::OnFindMainUpdate(const LumoPlugin::Update::MainPakIndex& mainPakIndex) {
    MainPackageUpdateDialog::Show(mainPakIndex.Version);
}

void ModMenu::OnFindPatchUpdate(const std::string& info, float size, std::int32_t /*patchVersion*/) {
    Log::Info("Find patch: " + info + ", " + SizeText(size));
    _loggedPatch = 0;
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
}

// The check gets no answer most often because the backend cannot be reached: told once a run.
void ModMenu::OnError(const std::string& error) { LumoPlugin::BackendLog::NoAnswer("热更新出错: " + error); }

std::shared_ptr<LumoUI::UIGroup> ModMenu::CoverScreen(const std::string& path, const LumoUI::UIArgs& args) {
    return Cover({path}, false, args);
}

std::shared_ptr<LumoUI::UIGroup> ModMenu::OpenDialog(const std::string& path, const LumoUI::UIArgs& args) {
    return Overlay({ALPHA_BG_BLOCK, path}, args);
}

void ModMenu::ShowTip(const std::string& text) {
    Log::Info("[Tip] " + text);
    CommonTip::Show(text);
}

}  // namespace UI
