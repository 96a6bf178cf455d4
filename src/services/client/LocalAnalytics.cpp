#include "services/client/LocalAnalytics.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/time/Clock.h"
#include "json/JObject.h"
#include "json/JsonWriter.h"

namespace GameClient {

using namespace LumoPlugin::Data::Json;

std::string LocalAnalytics::FilePath() { return Engine::Paths::PersistentDataPath() + "/" + FILE_NAME; }

std::string LocalAnalytics::OlderFilePath() { return Engine::Paths::PersistentDataPath() + "/" + OLDER_FILE_NAME; }

void LocalAnalytics::MakeRoomFor(std::size_t bytes) const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(FilePath(), error);
    if (error || size == 0 || size + bytes <= _fileLimit) return;
    std::filesystem::rename(FilePath(), OlderFilePath(), error);
    if (error) Engine::Log::Error("[Analytics] cannot move " + FilePath() + " aside: " + error.message());
}

void LocalAnalytics::Start(const std::string& appId, const std::string& channel) {
    _appId = appId;
    _channel = channel;
    Engine::Log::Info("[Analytics] started: " + appId + " " + channel);
}

std::string LocalAnalytics::DeviceId() { return Engine::Device::DeviceId(); }

void LocalAnalytics::SetAccount(const std::string& accountId) { _account = accountId; }

void LocalAnalytics::OnEvent(const std::string& id, const std::optional<EventParams>& params) {
    JObject line;
    line.Add("time", Engine::Clock::UnixSeconds());
    line.Add("app", _appId);
    line.Add("channel", _channel);
    line.Add("account", _account);
    line.Add("event", id);
    if (params) {
        auto map = std::make_shared<JObject>();
        for (const auto& [key, value] : *params) map->Add(key, value);
        line.Add("params", map);
    }
    // Nothing reads this file's bytes but people and JSON readers: the event names, most of them
    // Chinese, go as UTF-8 rather than escapes six bytes a letter.
    JsonWriter writer(false, TextForm::Utf8);
    line.Write(writer);
    std::string text = writer.TakeText();
    std::string readable = "[Analytics] " + id;
    if (params)
        for (size_t i = 0; i < params->size(); ++i)
            readable += (i ? ", " : " ") + (*params)[i].first + "=" + (*params)[i].second;
    Engine::Log::Info(readable);
    MakeRoomFor(text.size() + 1);
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    out << text << '\n';
    if (!out) Engine::Log::Error("[Analytics] cannot write " + FilePath());
}

}  // namespace GameClient
