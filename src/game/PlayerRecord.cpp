#include "game/PlayerRecord.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "game/Catalogue.h"
#include "game/DateTimeText.h"
#include "infra/security/PrefsAES.h"
#include "json/Json.h"
#include "puzzle/ExtensionMethods.h"

namespace Game {

using namespace LumoPlugin::Data::Json;
using LumoPlugin::Security::PrefsAES;

namespace {

// Reads the stored record leniently: anything of the wrong shape is dropped with a line.
class RecordReader {
public:
    explicit RecordReader(std::shared_ptr<JObject> record) : _record(std::move(record)) {}

    std::shared_ptr<JToken> Present(const char* key) const {
        auto token = (*_record)[key];
        return token && token->IsValid() ? token : nullptr;
    }

    int64_t Long(const char* key, int64_t def) const {
        auto token = Present(key);
        if (!token) return def;
        if (auto value = token->GetLong()) return *value;
        Drop(key, token->ToString());
        return def;
    }

    bool Bool(const char* key, bool def) const {
        auto token = Present(key);
        if (!token) return def;
        if (auto value = token->GetBool()) return *value;
        Drop(key, token->ToString());
        return def;
    }

    std::shared_ptr<JArray> Array(const char* key) const {
        auto token = Present(key);
        if (!token) return std::make_shared<JArray>();
        if (auto array = token->GetArray()) return array;
        Drop(key, token->ToString());
        return std::make_shared<JArray>();
    }

    void Drop(const std::string& what, const std::string& value) const {
        Engine::Log::Warning("[GameController] dropped " + what + " from the stored record: " + value);
        ++_dropped;
    }
    int Dropped() const { return _dropped; }

private:
    std::shared_ptr<JObject> _record;
    mutable int _dropped = 0;
};

}  // namespace

void PlayerRecord::Read(const Catalogue& catalogue) {
    std::string text;
    try {
        text = PrefsAES::GetString(GAME_DATA_KEY, "");
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] cannot read the stored record: ") + e.what());
    }
    // Whatever cannot be read is kept aside before the next Save writes a record over it.
    std::string unreadable;
    std::shared_ptr<JObject> record;
    try {
        auto root = JToken::Parse(text);
        if (root) record = root->GetObject();
        if (root && !record) unreadable = "a record that is not an object";
        if (!root && PrefsAES::HasKey(GAME_DATA_KEY)) unreadable = "an empty record";
    } catch (const JsonException& e) {
        unreadable = std::string("a record that is not valid JSON (") + e.what() + ")";
    }
    if (!unreadable.empty()) {
        Engine::Log::Warning("[GameController] dropped " + unreadable + " from the stored record: " + text);
        PrefsAES::KeepAside(GAME_DATA_KEY, unreadable);
    }
    if (!record) record = std::make_shared<JObject>();
    RecordReader read(record);

    int64_t level = read.Long("current_level", 1);
    CurrentLevel = catalogue.LevelForIndex(static_cast<int32_t>(std::clamp<int64_t>(level, INT32_MIN, INT32_MAX)));

    int64_t fontSize = read.Long("current_font_size", 1);
    if (fontSize < 0 || fontSize > 2) {
        read.Drop("current_font_size", std::to_string(fontSize));
        fontSize = 1;
    }
    CurrentFontSize = static_cast<FontSize>(fontSize);
    PlayTimes = read.Long("play_times", 0);
    IsRate = read.Bool("is_rate", false);
    IsNewUser = read.Bool("is_new_user", true);

    LastShowMainUpdateTime = Engine::Clock::MinValue();
    if (auto token = read.Present("last_show_main_update_time")) {
        auto parsed = token->IsString() ? DateTimeText::Parse(token->AsString()) : std::nullopt;
        if (parsed) LastShowMainUpdateTime = *parsed;
        else read.Drop("last_show_main_update_time", token->ToString());
    }

    auto readThemes = [&](const char* key, OrderedSet<std::string>& set) {
        set.Clear();
        auto names = read.Array(key);
        for (const auto& name : names->Items()) {
            if (name->IsString() && catalogue.ThemesMap.count(name->AsString())) set.Add(name->AsString());
            else read.Drop(std::string("a theme of ") + key, name->ToString());
        }
    };
    readThemes("unlock_themes", UnlockThemesSet);
    readThemes("current_unlock_themes", CutUnLockedThemes);
    for (const auto& theme : catalogue.Themes)
        if (theme->UnlockCost == 0) UnlockThemesSet.Add(theme->Name);
    readThemes("played_themes", _playedThemesSet);

    auto readCounts = [&](const char* key, ThemeCounts& counts) {
        counts.Clear();
        auto entries = read.Array(key);
        for (const auto& entry : entries->Items()) {
            auto object = entry->GetObject();
            auto name = object ? (*object)["name"]->GetString() : std::nullopt;
            auto times = object ? (*object)["times"]->GetInt() : std::nullopt;
            if (name && times && catalogue.ThemesMap.count(*name)) counts.Set(*name, *times);
            else read.Drop(std::string("an entry of ") + key, entry->ToString());
        }
    };
    readCounts("ad_times", _unlockAdTimesMap);
    readCounts("played_times", _playedTimesMap);
    if (read.Dropped() > 0) PrefsAES::KeepAside(GAME_DATA_KEY, std::to_string(read.Dropped()) + " field(s) dropped");
    _read = true;
}

void PlayerRecord::Write() const {
    // Before a record was loaded the fields hold defaults; writing them would wipe the player's save.
    if (!_read) return;
    auto record = std::make_shared<JObject>();
    record->Add("current_level", CurrentLevel ? CurrentLevel->LevelIndex : 1);
    record->Add("current_font_size", static_cast<int32_t>(CurrentFontSize));
    record->Add("play_times", PlayTimes);
    record->Add("unlock_themes", ExtensionMethods::ToJson(UnlockThemesSet));
    record->Add("current_unlock_themes", ExtensionMethods::ToJson(CutUnLockedThemes));
    record->Add("played_themes", ExtensionMethods::ToJson(_playedThemesSet));
    record->Add("ad_times", _unlockAdTimesMap.ToJson());
    record->Add("played_times", _playedTimesMap.ToJson());
    record->Add("is_rate", IsRate);
    record->Add("is_new_user", IsNewUser);
    record->Add("last_show_main_update_time", DateTimeText::Format(LastShowMainUpdateTime));
    std::string text = record->ToString();
    PrefsAES::SetString(GAME_DATA_KEY, text);
    Engine::Log::Info(text);
}

void PlayerRecord::TutorialShown() {
    ChangeRecord([&] { IsNewUser = false; });
}

void PlayerRecord::UnlockEffectShown(const Theme& theme) {
    if (CutUnLockedThemes.Contains(theme.Name)) ChangeRecord([&] { CutUnLockedThemes.Remove(theme.Name); });
}

void PlayerRecord::RateUsed() {
    ChangeRecord([&] { IsRate = true; });
}

void PlayerRecord::MainUpdateShown(Engine::DateTime day) {
    ChangeRecord([&] { LastShowMainUpdateTime = day; });
}

void PlayerRecord::WriteQuietly() const {
    try {
        Write();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] cannot save the record: ") + e.what());
    }
}

PlayerRecord::Change::Change(PlayerRecord& record) : _record(record), _stored(PrefsAES::Transaction()) {
    ++_record._changes;
}

PlayerRecord::Change::~Change() { --_record._changes; }

void PlayerRecord::Change::Commit() {
    if (_record._changes == 1 && std::exchange(_record._changed, false)) _record.WriteQuietly();
    _stored.Commit();
}

}  // namespace Game
