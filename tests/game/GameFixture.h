#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/GameController.h"
#include "infra/security/PrefsAES.h"
#include "json/Json.h"
#include "services/GameServices.h"

namespace GameTest {

inline std::shared_ptr<Engine::TextAsset> Text(std::string text) {
    auto asset = std::make_shared<Engine::TextAsset>();
    asset->text = std::move(text);
    return asset;
}

inline const char* const WORDS =
    "cat\ndog\nowl\nbee\nant\nyak\nelk\ncow\npig\nhen\n"
    "lion\nbear\nwolf\nfrog\ndeer\ngoat\nmole\nseal\n"
    "tiger\nzebra\nhorse\nmouse\nsheep\nrabbit\nbadger\nparrot\nmonkey\n"
    "giraffe\nhamster\nflamingo\nsea lion\nkangaroo\ncrocodile\n";

// Themes A (free), B and C; chapter 1 = levels 1..3, chapter 2 = levels 4..5.
// Level 1 is hand-made, level 2 shows an advert first.
inline const char* const CONFIG = R"({
  "themes": {"Columes": ["Name", "UnlockCost", "Type"], "Values": [
    ["A", 0, "Pop"], ["B", 100, "New"], ["C", 380, "Special"]]},
  "levels": {"Columes": [], "Values": [
    [1, 1, 5, 5, 3, 3, 4, 20, 11, "A", false, true],
    [2, 1, 5, 5, 3, 3, 4, 20, 12, "B", true, false],
    [3, 1, 5, 5, 3, 3, 4, 20, 13, "A", false, false],
    [4, 2, 6, 6, 4, 3, 5, 50, 14, "C", false, false],
    [5, 2, 6, 6, 4, 3, 5, 50, 15, "A", false, false]]}
})";

inline const char* const LEVELS = R"({"1": {
  "characters": [["c","a","t","x","x"],["d","o","g","x","x"],["o","w","l","x","x"],["x","x","x","x","x"],["x","x","x","x","x"]],
  "places": [
    {"word": "cat", "start_position": {"row": 0, "col": 0}, "end_position": {"row": 0, "col": 2}},
    {"word": "dog", "start_position": {"row": 1, "col": 0}, "end_position": {"row": 1, "col": 2}},
    {"word": "owl", "start_position": {"row": 2, "col": 0}, "end_position": {"row": 2, "col": 2}}]}})";

// Fills a controller with the small content above (or the given config).
inline void Fill(Game::GameController& c, const std::string& config = CONFIG) {
    c.Themes.clear();
    for (const char* name : {"A", "B", "C"}) {
        auto theme = std::make_shared<Game::Theme>();
        theme->Name = name;
        theme->WordText = Text(WORDS);
        c.Themes.push_back(theme);
    }
    c.jsonConfig = Text(config);
    c.levelsConfig = Text(LEVELS);
}

struct StatEvent {
    std::string id;
    std::map<std::string, std::string> params;
    bool operator==(const StatEvent&) const = default;
};

// What the flow asked of the parts around it.
struct Observed {
    std::vector<StatEvent> events;
    std::vector<std::string> covers;
    std::vector<std::vector<std::string>> overlays;
    std::vector<std::string> interstitials;
    int refreshes = 0;
    int ratings = 0;
    int todayValid = 0;
    int bannerShown = 0;
    int bannerHidden = 0;
    std::vector<std::string> eventIds() const {
        std::vector<std::string> ids;
        for (const auto& e : events) ids.push_back(e.id);
        return ids;
    }
};

class GameTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        _store = std::make_shared<Engine::MemoryPreferenceStore>();
        Engine::PlayerPrefs::Use(_store);
        Game::GameServices::Reset();
        auto& s = Game::GameServices::Ins();
        s.StatEvent = [this](const std::string& id, const auto& params) { seen.events.push_back({id, params}); };
        s.Cover = [this](const std::string& path) { seen.covers.push_back(path); };
        s.Overlay = [this](const std::vector<std::string>& paths) { seen.overlays.push_back(paths); };
        s.ShowInterstitial = [this](const std::string& placement, auto, auto) {
            seen.interstitials.push_back(placement);
        };
        s.OpenRatingDialog = [this] { ++seen.ratings; };
        s.SetTodayValid = [this] { ++seen.todayValid; };
        s.ShowBanner = [this] { ++seen.bannerShown; };
        s.HideBanner = [this] { ++seen.bannerHidden; };
        Engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        Game::GameServices::Reset();
        Engine::PlayerPrefs::Use(nullptr);
        Engine::Time::SetTimeScale(1);
        Engine::Log::SetQuiet(false);
    }

    // A started controller over the small content.
    std::unique_ptr<Game::GameController> Started(const std::string& config = CONFIG) {
        auto c = std::make_unique<Game::GameController>();
        c->BoardStarted.AddListener([this](const auto&) { ++seen.refreshes; });
        Fill(*c, config);
        c->StartUp();
        return c;
    }

    static std::shared_ptr<LumoPlugin::Data::Json::JObject> StoredRecord() {
        return LumoPlugin::Data::Json::JObject::Parse(
            LumoPlugin::Security::PrefsAES::GetString(Game::GameController::GAME_DATA_KEY));
    }
    static void StoreRecord(const std::string& text) {
        LumoPlugin::Security::PrefsAES::SetString(Game::GameController::GAME_DATA_KEY, text);
    }

    std::shared_ptr<Engine::MemoryPreferenceStore> _store;
    Observed seen;
};

}  // namespace GameTest
