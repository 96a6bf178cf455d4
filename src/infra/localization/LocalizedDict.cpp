#include "infra/localization/LocalizedDict.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "json/Json.h"
#include "infra/localization/LResources.h"
#include "infra/localization/LocalizedUtil.h"

namespace LumoPlugin::Localization {

using LumoPlugin::Data::Json::JObject;
using LumoPlugin::Data::Json::JsonException;

LocalizedDict& LocalizedDict::Ins() {
    return Engine::Context::Current().Get<LocalizedDict>();
}

void LocalizedDict::Load(const std::string& dictionaryPath) {
    auto asset = LResources::Load<Engine::TextAsset>(dictionaryPath);
    if (!asset) {
        Engine::Log::Error("没有找到当前语言对应的资源" + dictionaryPath);
        return;
    }
    try {
        auto table = JObject::Parse(asset->text);
        if (!table) throw JsonException("not a JSON object");
        for (const std::string& key : table->Keys()) {
            std::string text = table->GetItem(key)->AsString();
            auto [it, added] = Dict.try_emplace(key, text);
            if (!added) {
                Engine::Log::Error(LocalizedUtil::Format("发现重复的key{0},将替换该key对应的值", {key}));
                it->second = std::move(text);
            }
        }
    } catch (const JsonException& error) {
        // Members merged before the fault stay; the rest of this table is lost.
        Engine::Log::Error("本地化表格读取失败 " + dictionaryPath + ": " + error.what());
    }
}

std::string LocalizedDict::Localized(std::string_view key, const std::vector<FormatArg>& args) const {
    return LocalizedUtil::ToLocalized(key, args);
}

const std::string* LocalizedDict::Find(std::string_view key) const {
    auto it = Dict.find(key);
    return it != Dict.end() ? &it->second : nullptr;
}

}  // namespace LumoPlugin::Localization
