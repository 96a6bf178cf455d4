#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <variant>

#include "GameFixture.h"
#include "infra/security/AESUtil.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/support/TempDir.h"
#include "game/DateTimeText.h"
#include "game/StaticData.h"

using namespace GameTest;
using Game::FontSize;
using Game::GameController;
using Game::StaticData;

class Persistence : public GameTestBase {};

namespace {
std::vector<std::string> Strings(const std::shared_ptr<LumoPlugin::Data::Json::JToken>& array) {
    std::vector<std::string> out;
    for (const auto& t : array->AsArray()->Items()) out.push_back(t->AsString());
    return out;
}
}  // namespace

TEST_F(Persistence, StaticDataReadsItsDefaultsOnFirstStart) {
    EXPECT_EQ(StaticData::DiamondNum(), 300);
    EXPECT_EQ(StaticData::DiamondDisableTime(), 0);
    EXPECT_EQ(StaticData::RemainingTimeToActive(), 0);
    EXPECT_EQ(StaticData::FreeDiamondGetTimes(), 0);
    EXPECT_TRUE(StaticData::IsRedPointShow());
    EXPECT_FALSE(StaticData::IsTodayShowDailyBonusOnHallBoard());
    EXPECT_FALSE(StaticData::IsShowVideo());
    EXPECT_EQ(_store->Size(), 0u);
}

TEST_F(Persistence, StaticDataWritesEachPropertyUnderItsOwnKey) {
    StaticData::SetDiamondDisableTime(1700000000123);
    StaticData::SetRemainingTimeToActive(3600);
    StaticData::SetFreeDiamondGetTimes(4);
    StaticData::SetIsRedPointShow(false);
    StaticData::SetIsTodayShowDailyBonusOnHallBoard(true);
    StaticData::SetIsShowVideo(true);
    using LumoPlugin::Security::PrefsAES;
    EXPECT_EQ(PrefsAES::GetLong("diamondActiveTime"), 1700000000123);
    EXPECT_EQ(PrefsAES::GetLong("RemainingTimeToActive"), 3600);
    EXPECT_EQ(PrefsAES::GetInt("freeDiamondGetTimes"), 4);
    EXPECT_FALSE(PrefsAES::GetBool("isRedPointShow", true));
    EXPECT_TRUE(PrefsAES::GetBool("isTodayShowDailyBonusOnHallBoard"));
    EXPECT_TRUE(PrefsAES::GetBool("isShowVideo"));
}

TEST_F(Persistence, DiamondNumChangedIsRaisedAfterTheWrite) {
    std::vector<int> seenBalances;
    int id = StaticData::AddDiamondNumChanged([&] { seenBalances.push_back(StaticData::DiamondNum()); });
    // A listener that removes itself while the event runs does not disturb the others.
    int once = 0;
    int selfRemoving = 0;
    selfRemoving = StaticData::AddDiamondNumChanged([&] {
        ++once;
        StaticData::RemoveDiamondNumChanged(selfRemoving);
    });
    StaticData::SetDiamondNum(120);
    StaticData::SetDiamondNum(-5);  // written unchecked (callers check balances), read back as the default
    StaticData::RemoveDiamondNumChanged(id);
    StaticData::SetDiamondNum(7);
    EXPECT_EQ(seenBalances, (std::vector<int>{120, StaticData::DEFAULT_DIAMOND_NUM}));
    EXPECT_EQ(once, 1);
    EXPECT_EQ(StaticData::DiamondNum(), 7);
}

TEST_F(Persistence, DiamondListenersComeAndGoOnOtherThreadsWhileTheEventRuns) {
    std::atomic<bool> done{false};
    std::atomic<int> calls{0};
    auto churn = [&] {
        while (!done) {
            int id = StaticData::AddDiamondNumChanged([&] { ++calls; });
            StaticData::RemoveDiamondNumChanged(id);
        }
    };
    std::thread first(churn), second(churn);
    int kept = StaticData::AddDiamondNumChanged([&] { ++calls; });
    for (int i = 0; i < 2000; ++i) StaticData::SetDiamondNum(i);
    done = true;
    first.join();
    second.join();
    StaticData::RemoveDiamondNumChanged(kept);
    EXPECT_GE(calls.load(), 2000);  // the one kept heard every change; the others what they were there for
    EXPECT_EQ(StaticData::DiamondNum(), 1999);
}

TEST_F(Persistence, EmptyStoreLoadsEveryDefault) {
    auto c = Started();
    EXPECT_EQ(c->CurrentLevel, c->LevelsMap.at(1).get());
    EXPECT_EQ(c->CurrentFontSize, FontSize::Second);
    EXPECT_EQ(c->PlayTimes, 0);
    EXPECT_FALSE(c->IsRate);
    EXPECT_TRUE(c->IsNewUser);
    EXPECT_EQ(c->LastShowMainUpdateTime, Engine::Clock::MinValue());
    EXPECT_EQ(c->UnlockThemesSet.Items(), std::vector<std::string>{"A"});  // the free theme
    EXPECT_TRUE(c->CutUnLockedThemes.Empty());
    EXPECT_TRUE(c->PlayedThemes().Empty());
    EXPECT_EQ(c->GetLookedTimes(*c->ThemesMap.at("B")), 0);
    EXPECT_EQ(c->GetPlayedTimes(*c->ThemesMap.at("B")), 0);
}

TEST_F(Persistence, SaveWritesTheRecordInOrderAndLoadRestoresIt) {
    {
        auto c = Started();
        auto& b = *c->ThemesMap.at("B");
        c->CurrentLevel = c->LevelsMap.at(4).get();
        c->CurrentFontSize = FontSize::Third;
        c->PlayTimes = 5000000000LL;
        c->IsRate = true;
        c->IsNewUser = false;
        c->LastShowMainUpdateTime = {2024, 3, 5, 14, 7, 9};
        c->CutUnLockedThemes.Add("B");
        c->LookAd(b);
        c->LookAd(b);
        c->CurrentGameMode = GameController::GameMode::Theme;
        c->CurrentTheme = c->ThemesMap.at("C");
        c->StartGame();
        c->Save();
    }
    auto record = StoredRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Keys(), (std::vector<std::string>{"current_level", "current_font_size", "play_times",
                                                        "unlock_themes", "current_unlock_themes", "played_themes",
                                                        "ad_times", "played_times", "is_rate", "is_new_user",
                                                        "last_show_main_update_time"}));
    EXPECT_EQ((*record)["ad_times"]->ToString(), R"([{"name":"B","times":2}])");
    EXPECT_EQ((*record)["last_show_main_update_time"]->AsString(), "2024-03-05T14:07:09");

    auto c = Started();
    EXPECT_EQ(c->CurrentLevel->LevelIndex, 4);
    EXPECT_EQ(c->CurrentFontSize, FontSize::Third);
    EXPECT_EQ(c->PlayTimes, 5000000000LL);
    EXPECT_TRUE(c->IsRate);
    EXPECT_FALSE(c->IsNewUser);
    EXPECT_EQ(Game::DateTimeText::Format(c->LastShowMainUpdateTime), "2024-03-05T14:07:09");
    EXPECT_TRUE(c->IsCutUnLock(*c->ThemesMap.at("B")));
    EXPECT_FALSE(c->IsUnlock(*c->ThemesMap.at("B")));
    EXPECT_TRUE(c->IsPlayed(*c->ThemesMap.at("C")));
    EXPECT_EQ(c->GetLookedTimes(*c->ThemesMap.at("B")), 2);
    EXPECT_EQ(c->GetPlayedTimes(*c->ThemesMap.at("C")), 1);
}

TEST_F(Persistence, FreeThemeMissingFromTheRecordIsUnlockedAndWrittenBack) {
    StoreRecord(R"({"unlock_themes": ["C"]})");
    auto c = Started();
    EXPECT_EQ(c->UnlockThemesSet.Items(), (std::vector<std::string>{"C", "A"}));
    c->Save();
    EXPECT_EQ(Strings((*StoredRecord())["unlock_themes"]), (std::vector<std::string>{"C", "A"}));
}

TEST_F(Persistence, DamagedRecordsLoadWhatIsValidAndFinishStartUp) {
    struct Case {
        const char* record;
        int level;
        std::vector<std::string> unlocked;
        int64_t playTimes;
        int bLooks;
    } cases[] = {
        {"{not json", 1, {"A"}, 0, 0},
        {"[1, 2]", 1, {"A"}, 0, 0},
        {"\"text\"", 1, {"A"}, 0, 0},
        {R"({"current_level": 3, "unlock_themes": ["GONE", "C", 7], "play_times": 9})", 3, {"C", "A"}, 9, 0},
        {R"({"current_level": 9, "play_times": "many"})", 6, {"A"}, 0, 0},   // past the end: all done
        {R"({"current_level": 0})", 1, {"A"}, 0, 0},                         // nothing below: the first level
        {R"({"current_level": -4, "current_font_size": 9})", 1, {"A"}, 0, 0},
        {R"({"ad_times": [{"name": "GONE", "times": 3}, {"name": "B", "times": 2}, 5, {"name": "C"}]})", 1, {"A"}, 0, 2},
        {R"({"unlock_themes": "B", "played_times": {"name": "B"}, "last_show_main_update_time": "yesterday"})", 1, {"A"}, 0, 0},
    };
    for (const auto& k : cases) {
        StoreRecord(k.record);
        Engine::LogCapture log;
        auto c = Started();
        EXPECT_TRUE(c->IsStarted()) << k.record;
        ASSERT_TRUE(c->CurrentLevel) << k.record;
        EXPECT_EQ(c->CurrentLevel->LevelIndex, k.level) << k.record;
        EXPECT_EQ(c->UnlockThemesSet.Items(), k.unlocked) << k.record;
        EXPECT_EQ(c->PlayTimes, k.playTimes) << k.record;
        EXPECT_EQ(c->GetLookedTimes(*c->ThemesMap.at("B")), k.bLooks) << k.record;
        EXPECT_EQ(c->CurrentFontSize, FontSize::Second) << k.record;
        EXPECT_TRUE(log.Contains("[GameController]")) << "nothing logged for " << k.record;
        EXPECT_TRUE(log.Contains("总花费: ")) << k.record;
    }
}

TEST_F(Persistence, LevelIndexMissingFromChangedContentResumesBelow) {
    // Levels 1, 2, 5, 6 exist; a save at 4 resumes at 2.
    StoreRecord(R"({"current_level": 4})");
    auto c = Started(R"({"themes": {"Values": []}, "levels": {"Columes": [], "Values": [
        [1, 1, 5, 5, 3, 3, 4, 5, 1, "A", false, false], [2, 1, 5, 5, 3, 3, 4, 5, 2, "A", false, false],
        [5, 2, 5, 5, 3, 3, 4, 5, 3, "A", false, false], [6, 2, 5, 5, 3, 3, 4, 5, 4, "A", false, false]]}})");
    EXPECT_EQ(c->CurrentLevel->LevelIndex, 2);
}

TEST_F(Persistence, WinningTheLastLevelStoresTheEndMarker) {
    {
        auto c = Started();
        c->CurrentGameMode = GameController::GameMode::Level;
        c->CurrentLevel = c->LevelsMap.at(5).get();
        c->StartGame();
        c->EndGame();
    }
    EXPECT_EQ((*StoredRecord())["current_level"]->AsInt(), 6);
    auto c = Started();
    EXPECT_EQ(c->CurrentLevel, c->MaxLevel());
}

class ControllerInScene : public Persistence {
protected:
    void TearDown() override {
        _world.Clear();
        Engine::Device::Reset();
        Persistence::TearDown();
    }

    GameController* Spawn() {
        auto* object = Engine::Object::Create("Game");
        object->SetActive(false);
        auto* c = object->AddComponent<GameController>();
        Fill(*c);
        object->SetActive(true);
        return c;
    }

    Engine::World _world;
};

TEST_F(ControllerInScene, RegistersItselfAndSavesOnPauseAndDestruction) {
    EXPECT_EQ(GameController::Ins(), nullptr);
    auto* c = Spawn();
    EXPECT_EQ(GameController::Ins(), c);
    ASSERT_TRUE(c->IsStarted());
    c->PlayTimes = 3;
    Engine::Device::NotifyPause(true);
    EXPECT_EQ((*StoredRecord())["play_times"]->AsInt(), 3);
    c->PlayTimes = 4;
    Engine::Device::NotifyPause(false);  // resuming saves nothing
    EXPECT_EQ((*StoredRecord())["play_times"]->AsInt(), 3);
    Engine::Object::DestroyImmediate(c->GetObject());
    EXPECT_EQ(GameController::Ins(), nullptr);
    EXPECT_EQ((*StoredRecord())["play_times"]->AsInt(), 4);
}

TEST_F(ControllerInScene, ASecondControllerKeepsTheRegistrationWhenTheFirstGoes) {
    auto* first = Spawn();
    auto* second = Spawn();
    EXPECT_EQ(GameController::Ins(), second);
    Engine::Object::DestroyImmediate(first->GetObject());
    EXPECT_EQ(GameController::Ins(), second);
}

TEST_F(ControllerInScene, FailedStartUpIsLoggedAndNeverOverwritesTheRecord) {
    StoreRecord(R"({"current_level": 3, "play_times": 12})");
    auto* object = Engine::Object::Create("Game");
    object->SetActive(false);
    auto* c = object->AddComponent<GameController>();
    Fill(*c, R"({"themes": {"Values": [["MISSING", 0, "Pop"]]}, "levels": {}})");
    Engine::LogCapture log;
    object->SetActive(true);
    EXPECT_FALSE(c->IsStarted());
    EXPECT_TRUE(log.Contains("MISSING不存在"));
    EXPECT_FALSE(log.Contains("加载关卡花费"));
    Engine::Device::NotifyPause(true);
    Engine::Object::DestroyImmediate(object);
    EXPECT_EQ((*StoredRecord())["play_times"]->AsInt(), 12);
}

// A killed process runs neither the pause nor the destruction save.
TEST_F(Persistence, KilledProcessKeepsWonLevelsUnlocksAndAdvertCounts) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::PlayerPrefs::Use(std::make_shared<Engine::SqlitePreferenceStore>(file));
        Game::GameServices::Reset();
        auto c = Started();
        c->CurrentGameMode = GameController::GameMode::Level;
        for (int i = 0; i < 3; ++i) {  // the whole first chapter, paying 20
            c->StartGame();
            c->EndGame();
        }
        c->UnlockTheme(*c->ThemesMap.at("B"));
        c->LookAd(*c->ThemesMap.at("C"));
        c.release();  // never destroyed
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Engine::PlayerPrefs::Use(std::make_shared<Engine::SqlitePreferenceStore>(file));
    EXPECT_EQ(StaticData::DiamondNum(), 300 + 20 - 100);
    auto c = Started();
    EXPECT_EQ(c->CurrentLevel->LevelIndex, 4);
    EXPECT_EQ(c->PlayTimes, 3);
    EXPECT_TRUE(c->IsUnlock(*c->ThemesMap.at("B")));
    EXPECT_EQ(c->GetLookedTimes(*c->ThemesMap.at("C")), 1);
}

// A save is durable at once: the store's log is folded into its main file, so damage to the
// log later cannot take the saved progress with it, and a copy of the main file alone has it.
TEST_F(Persistence, EachSaveOfProgressIsInTheMainFileAtOnce) {
    TestSupport::TempDir dir;
    const std::string file = dir / "prefs.sqlite";
    auto store = std::make_shared<Engine::SqlitePreferenceStore>(file);
    Engine::PlayerPrefs::Use(store);
    auto c = Started();
    c->CurrentGameMode = GameController::GameMode::Level;
    struct Case {
        const char* label;
        std::function<void()> save;
    } cases[] = {
        {"a won level", [&] { c->StartGame(); c->EndGame(); }},
        {"a theme bought", [&] { c->UnlockTheme(*c->ThemesMap.at("B")); }},
        {"an advert watched", [&] { c->LookAd(*c->ThemesMap.at("C")); }},
    };
    for (const auto& k : cases) {
        StaticData::SetDiamondDisableTime(1000 + (&k - cases));  // a write of its own waits in the log
        ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u) << k.label;
        k.save();
        EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u) << k.label;
    }
    const std::string copy = dir / "copy.sqlite";
    std::filesystem::copy_file(file, copy);
    Engine::PlayerPrefs::Use(std::make_shared<Engine::SqlitePreferenceStore>(copy));
    auto again = Started();
    EXPECT_EQ(again->CurrentLevel->LevelIndex, 2);
    EXPECT_TRUE(again->IsUnlock(*again->ThemesMap.at("B")));
    EXPECT_EQ(again->GetLookedTimes(*again->ThemesMap.at("C")), 1);
    EXPECT_EQ(StaticData::DiamondNum(), 300 - 100);
}

TEST_F(Persistence, KillBetweenRewardAndRecordPaysTheChapterOnce) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::PlayerPrefs::Use(std::make_shared<Engine::SqlitePreferenceStore>(file));
        auto c = Started();
        c->CurrentGameMode = GameController::GameMode::Level;
        for (int i = 0; i < 2; ++i) {
            c->StartGame();
            c->EndGame();
        }
        // Level 3 ends the chapter and pays 20: the process dies with the diamonds written.
        Game::GameServices::Ins().RewardWritten = [] { raise(SIGKILL); };
        c->StartGame();
        c->EndGame();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Engine::PlayerPrefs::Use(std::make_shared<Engine::SqlitePreferenceStore>(file));
    auto c = Started();
    EXPECT_EQ(c->CurrentLevel->LevelIndex, 3);
    EXPECT_EQ(StaticData::DiamondNum(), 300) << "the reward is paid only with the won level";
    c->CurrentGameMode = GameController::GameMode::Level;
    c->StartGame();
    c->EndGame();
    EXPECT_EQ(StaticData::DiamondNum(), 320);
    EXPECT_EQ(c->CurrentLevel->LevelIndex, 4);
}

namespace {
// A stored entry as damage leaves it: a value of the wrong kind, or text that is not what was
// written (a NULL value reads as the empty text, see the store's tests).
using RawEntry = Engine::PreferenceValue;

RawEntry Encrypted(const std::string& text) { return LumoPlugin::Security::AESUtil::DefaultEncrypt(text); }

void PutRaw(const std::string& file, const std::string& storeKey, const RawEntry& raw) {
    Engine::SqlitePreferenceStore(file).Write(storeKey, raw);
}
}  // namespace

TEST_F(Persistence, UnreadableProgressOrBalanceIsLoggedKeptAsideAndNeverOverwritten) {
    using LumoPlugin::Security::PrefsAES;
    const std::string record = GameController::GAME_DATA_KEY, balance = StaticData::DIAMOND_NUM_KEY;
    struct Case {
        std::string key;
        RawEntry raw;
    } cases[] = {
        {record, 5},
        {record, 1.5f},
        {record, std::string()},
        {record, Encrypted("{\"current_level\": 3")},
        {record, Encrypted("[1, 2]")},
        {record, std::string("%% not base64 %%")},
        {balance, Encrypted("abc")},
        {balance, Encrypted("99999999999")},
        {balance, Encrypted("1.5")},
        {balance, Encrypted("")},
        {balance, Encrypted("1099511627776")},
        {balance, Encrypted("-20")},
        {balance, 500},
        {balance, 3.5f},
        {balance, std::string()},
        // Kinds a later build might store: carried aside as they are (blob, integer).
        {record, Engine::UnknownValue{7, 4, "{\"current_level\": 12}"}},
        {balance, Engine::UnknownValue{9, 1, "1200"}},
    };
    for (const auto& k : cases) {
        TestSupport::TempDir dir;
        const std::string file = dir / "prefs.sqlite", storeKey = PrefsAES::StoreKey(k.key);
        const std::string label = k.key + " case " + std::to_string(&k - cases);
        PutRaw(file, storeKey, k.raw);
        const Engine::PreferenceValue stored = *Engine::SqlitePreferenceStore(file).Read(storeKey);

        auto store = std::make_shared<Engine::SqlitePreferenceStore>(file);
        Engine::PlayerPrefs::Use(store);
        Engine::LogCapture log;
        auto c = Started();
        EXPECT_EQ(c->CurrentLevel->LevelIndex, 1) << label;
        EXPECT_EQ(StaticData::DiamondNum(), 300) << label;
        for (int i = 0; i < 3; ++i) StaticData::DiamondNum();  // the hall, the counter, a dialog...
        EXPECT_EQ(log.Count("unreadable value for \"" + k.key + "\""), 1u) << label << ": once is enough\n" << log.Text();
        EXPECT_EQ(store->Read(storeKey + PrefsAES::UNREADABLE_SUFFIX), stored) << label;

        // Play on: a won level and a spent diamond overwrite the entry, never its backup.
        c->CurrentGameMode = GameController::GameMode::Level;
        c->StartGame();
        c->EndGame();
        StaticData::SetDiamondNum(StaticData::DiamondNum() - 1);
        c.reset();
        Engine::PlayerPrefs::Use(nullptr);
        store.reset();
        Engine::SqlitePreferenceStore reopened(file);
        EXPECT_EQ(reopened.Read(storeKey + PrefsAES::UNREADABLE_SUFFIX), stored) << label;
        EXPECT_NE(reopened.Read(storeKey), stored) << label;
    }
}

TEST(DateTimeText, WritesIsoLocalTimeAndReadsOnlyValidDates) {
    EXPECT_EQ(Game::DateTimeText::Format(Engine::Clock::MinValue()), "0001-01-01T00:00:00");
    EXPECT_EQ(Game::DateTimeText::Format(*Game::DateTimeText::Parse("2024-02-29T23:59:59")), "2024-02-29T23:59:59");
    for (const char* bad : {"", "2023-02-29T10:00:00", "2024-13-01T00:00:00", "2024-01-01 10:00:00",
                            "2024/1/1 0:00:00", "2024-01-01T24:00:00", "2024-01-01T10:00:00Z", "0000-01-01T00:00:00"})
        EXPECT_FALSE(Game::DateTimeText::Parse(bad)) << bad;
}
