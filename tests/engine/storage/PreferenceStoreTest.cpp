#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/support/TempDir.h"
#include "engine/time/Clock.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {
// Both stores must behave the same; the SQLite one lives in a temp folder.
struct MemoryFactory {
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
};
struct SqliteFactory {
    TestSupport::TempDir dir;
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<SqlitePreferenceStore>(dir / "prefs.sqlite"); }
};

template <class Factory>
class PreferenceStoreContract : public ::testing::Test {
protected:
    Factory factory;
};

using Factories = ::testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(PreferenceStoreContract, Factories);
}  // namespace

TYPED_TEST(PreferenceStoreContract, ValuesComeBackWithTheirType) {
    auto store = this->factory.Make();
    const std::string withNul("a\0b", 3);
    store->SetString("name", "钻石 diamond");
    store->SetString("raw", withNul);
    store->SetString("empty", "");
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetFloat("pi", 3.14159f);
    store->SetFloat("tiny", 1e-38f);

    EXPECT_EQ(store->GetString("name"), "钻石 diamond");
    EXPECT_EQ(store->GetString("raw"), withNul);
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("pi"), 3.14159f);
    EXPECT_EQ(store->GetFloat("tiny"), 1e-38f);
}

TYPED_TEST(PreferenceStoreContract, WrongTypeOrAbsentKeyGivesTheDefault) {
    auto store = this->factory.Make();
    store->SetString("text", "12");
    store->SetInt("number", 12);
    store->SetFloat("ratio", 0.5f);
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetFloat("number", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("ratio", "none"), "none");
    EXPECT_EQ(store->GetInt("ratio", 7), 7);
    EXPECT_EQ(store->GetInt("missing", 300), 300);
    EXPECT_FALSE(store->HasKey("missing"));
}

TYPED_TEST(PreferenceStoreContract, OverwriteChangesTypeAndDeleteRemoves) {
    auto store = this->factory.Make();
    store->SetInt("key", 1);
    store->SetString("key", "now text");
    EXPECT_EQ(store->GetInt("key", -1), -1);
    EXPECT_EQ(store->GetString("key"), "now text");

    store->SetInt("other", 2);
    store->DeleteKey("key");
    EXPECT_FALSE(store->HasKey("key"));
    EXPECT_TRUE(store->HasKey("other"));
    store->DeleteKey("never there");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("other"));
}

TEST(SqlitePreferenceStore, ReopenKeepsValuesInWalMode) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    {
        SqlitePreferenceStore store(file);
        store.SetInt("diamondNum", 450);
        store.SetString("game_data", "{\"current_level\":3}");
        // Written through at once: the WAL holds the commit before any close.
        EXPECT_TRUE(fs::exists(file + "-wal"));
    }
    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("diamondNum"), 450);
    EXPECT_EQ(reopened.GetString("game_data"), "{\"current_level\":3}");
    EXPECT_TRUE(reopened.MovedAsidePath().empty());

    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    EXPECT_EQ(header[18], 2) << "file format write version 2 means WAL";
}

TEST(SqlitePreferenceStore, KilledProcessLosesNothing) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new SqlitePreferenceStore(file);  // never closed
        for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
        store->SetString("last", "written");
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetString("last"), "written");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store.GetInt("k" + std::to_string(i), -1), i);
}

TEST(SqlitePreferenceStore, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* label;
        std::string content;
    } cases[] = {
        {"garbage", std::string(8192, 'x')},
        {"truncated header", "SQLite format 3"},
    };
    for (const auto& c : cases) {
        TestSupport::TempDir dir;
        std::string file = dir / "prefs.sqlite";
        dir.Write("prefs.sqlite", c.content);
        Clock::UseFake(1700000000000);
        Log::SetQuiet(true);
        LogCapture log;
        SqlitePreferenceStore store(file);
        Log::SetQuiet(false);
        Clock::UseSystem();

        std::string aside = file + ".corrupt-1700000000";
        EXPECT_EQ(store.MovedAsidePath(), aside) << c.label;
        EXPECT_TRUE(log.Contains("moved to " + aside)) << c.label << log.Text();
        std::ifstream in(aside, std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, c.content) << c.label;

        ASSERT_TRUE(store.IsOpen()) << c.label;
        store.SetInt("diamondNum", 300);
        EXPECT_EQ(SqlitePreferenceStore(file).GetInt("diamondNum"), 300) << c.label;
    }
}

TEST(SqlitePreferenceStore, SecondDamageInTheSameSecondKeepsBothCopies) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    Clock::UseFake(1700000000000);
    Log::SetQuiet(true);
    dir.Write("prefs.sqlite", "first broken");
    { SqlitePreferenceStore store(file); }
    fs::remove(file);
    fs::remove(file + "-wal");
    fs::remove(file + "-shm");
    dir.Write("prefs.sqlite", "second broken");
    SqlitePreferenceStore store(file);
    Log::SetQuiet(false);
    Clock::UseSystem();
    EXPECT_TRUE(fs::exists(file + ".corrupt-1700000000"));
    EXPECT_EQ(store.MovedAsidePath(), file + ".corrupt-1700000000-2");
}

TEST(SqlitePreferenceStore, KeysAreDataNeverSql) {
    TestSupport::TempDir dir;
    SqlitePreferenceStore store(dir / "prefs.sqlite");
    const std::string hostile = "x'); DROP TABLE prefs; --";
    store.SetString(hostile, "v");
    store.SetInt("safe", 1);
    EXPECT_EQ(store.GetString(hostile), "v");
    EXPECT_EQ(store.GetInt("safe"), 1);
}

TEST(PlayerPrefs, GoesThroughTheChosenStore) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    PlayerPrefs::Use(store);
    PlayerPrefs::SetInt("diamondNum", 320);
    PlayerPrefs::SetString("lang", "zh");
    PlayerPrefs::SetFloat("volume", 0.25f);
    EXPECT_EQ(store->GetInt("diamondNum"), 320);
    EXPECT_EQ(PlayerPrefs::GetInt("lang", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 300), 300);
    EXPECT_EQ(PlayerPrefs::Store(), store.get());
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("diamondNum"));

    // Detached, it still keeps values for the run instead of dropping them.
    PlayerPrefs::Use(nullptr);
    Log::SetQuiet(true);
    PlayerPrefs::SetInt("kept", 5);
    Log::SetQuiet(false);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 5);
    EXPECT_EQ(store->Size(), 0u);
    PlayerPrefs::Use(nullptr);
}
