#include "services/client/Defines.h"

#include <map>
#include <utility>

#include "engine/assets/TextAsset.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "json/JObject.h"
#include "services/resources/UResources.h"

namespace GameClient {

using namespace LumoPlugin::Data::Json;

namespace {
// Settings a run's command line gives in place of the asset's.
struct RunSettings {
    std::map<std::string, std::string> values;
};

std::shared_ptr<JObject> Settings() {
    auto asset = LumoPlugin::Update::UResources::Load<Engine::TextAsset>(Defines::SETTINGS_PATH);
    if (!asset) {
        Engine::Log::Error(std::string("[Client] settings asset ") + Defines::SETTINGS_PATH + " is missing");
        return nullptr;
    }
    auto json = JObject::OptParse(asset->text, nullptr);
    if (!json) Engine::Log::Error(std::string("[Client] settings asset ") + Defines::SETTINGS_PATH + " is not a JSON object");
    return json;
}
}  // namespace

bool Defines::IsAppId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

std::string Defines::LUMO_GAME_CENTER_APPID() {
    auto json = Settings();
    if (!json) return {};
    std::string id = (*json)["LUMO_GAME_CENTER_APPID"]->OptString("");
    if (!IsAppId(id)) {
        Engine::Log::Error("[Client] LUMO_GAME_CENTER_APPID must be 32 upper-case hexadecimal characters");
        return {};
    }
    return id;
}

void Defines::SetForRun(const std::string& member, std::string value) {
    Engine::Context::Current().Get<RunSettings>().values[member] = std::move(value);
}

std::string Defines::Setting(const std::string& member) {
    auto& run = Engine::Context::Current().Get<RunSettings>().values;
    if (auto it = run.find(member); it != run.end()) return it->second;
    auto json = Settings();
    return json ? (*json)[member]->OptString("") : std::string();
}

}  // namespace GameClient
