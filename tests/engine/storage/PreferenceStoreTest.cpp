/*
 * Checks that saved preferences survive what can happen to them: restarts, killed processes,
 * damaged or locked files, full disks and abandoned transactions. A shared contract runs first
 * against both the memory and the SQLite store. The SQLite tests then mostly prepare a file,
 * through a store, raw sqlite3 calls or a child process that is killed, open a store over it and
 * compare the values, the log and the files beside it. Clock, Log, StoreDisk and PlayerPrefs are
 * shared by the whole process, so a test that changes one puts it back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreDisk.h"
#include "engine/support/TempDir.h"
#include "engine/support/Unprivileged.h"
#include "engine/time/Clock.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {
// Both stores must behave the same; the SQLite one lives in a temp folder.
struct MemoryFactory {
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
};
struct SqliteFactory {
    // A member, so the folder lasts as long as the fixture and is still there when the store made
    // in the test body closes.
    TestSupport::TempDir dir;
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<SqlitePreferenceStore>(dir / "prefs.sqlite"); }
};

// The suite is instantiated once per factory, so every TYPED_TEST below runs for both stores and a
// difference between them shows up as a failure of one type.
template <class Factory>
class PreferenceStoreContract : public ::testing::Test {
protected:
    Factory factory;
};

using Factories = ::testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(PreferenceStoreContract, Factories);
}  // namespace

TYPED_TEST(PreferenceStoreContract, ValuesComeBackWithTheirType) {
    // Reached through this-> because the fixture is a template base, where an unqualified name
    // would not be looked up.
    auto store = this->factory.Make();
    // The length is given because building from the literal alone would stop at the NUL and store
    // just "a".
    const std::string withNul("a\0b", 3);
    store->SetString("name", "钻石 diamond");
    store->SetString("raw", withNul);
    store->SetString("empty", "");
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetFloat("pi", 3.14159f);
    // Smaller than the smallest normal float (about 1.18e-38), so a store that rounds such values
    // to zero or passes them through short text would lose it.
    store->SetFloat("tiny", 1e-38f);

    EXPECT_EQ(store->GetString("name"), "钻石 diamond");
    EXPECT_EQ(store->GetString("raw"), withNul);
    EXPECT_TRUE(store->HasKey("empty"));
    // An empty text is a stored value: the default is for absent keys and other types, not for
    // empty content.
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
    // No conversion takes place, even where one looks obvious: the text "12" is not read as a
    // number, and on the next line the int 12 is not read as a float.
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
    // A key has one value of one type; the text replaced the int, so asking for an int now finds
    // the wrong type.
    EXPECT_EQ(store->GetInt("key", -1), -1);
    EXPECT_EQ(store->GetString("key"), "now text");

    store->SetInt("other", 2);
    store->DeleteKey("key");
    EXPECT_FALSE(store->HasKey("key"));
    EXPECT_TRUE(store->HasKey("other"));
    // Deleting a key that is not there is allowed and does nothing.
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
    // Twenty bytes are enough: in an SQLite header, offsets 18 and 19 hold the format's write and
    // read versions, where 1 is the rollback journal and 2 the write-ahead log.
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
        // On the heap, so that no destructor closes the database and folds the log into the main
        // file; what the parent finds is what each write left behind by itself.
        auto* store = new SqlitePreferenceStore(file);  // never closed
        for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
        // Written after all the others, so finding it again also shows that the child got through
        // its loop.
        store->SetString("last", "written");
        // SIGKILL cannot be caught, so the child ends here and never runs on into the rest of the
        // test program.
        raise(SIGKILL);
    }
    int status = 0;
    // Waiting for the child makes sure its file locks are gone before the parent opens the
    // database.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetString("last"), "written");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store.GetInt("k" + std::to_string(i), -1), i);
}

TEST(SqlitePreferenceStore, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    // One file is no database at all; the other has the 15 visible characters that start an SQLite
    // file and then ends, short of a full header.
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
        // The clock is in milliseconds and the file suffix in seconds, so 1700000000000 gives
        // ".corrupt-1700000000".
        Clock::UseFake(1700000000000);
        Log::SetQuiet(true);
        LogCapture log;
        SqlitePreferenceStore store(file);
        // Put back before the checks, so that a failed assertion cannot leave the fake clock or
        // the quiet log to later tests.
        Log::SetQuiet(false);
        Clock::UseSystem();

        std::string aside = file + ".corrupt-1700000000";
        EXPECT_EQ(store.MovedAsidePath(), aside) << c.label;
        EXPECT_TRUE(log.Contains("moved to " + aside)) << c.label << log.Text();
        std::ifstream in(aside, std::ios::binary);
        // The extra parentheses keep this from being read as the declaration of a function named
        // kept.
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, c.content) << c.label;

        ASSERT_TRUE(store.IsOpen()) << c.label;
        store.SetInt("diamondNum", 300);
        // Read through a second connection while the first is still open, so the value has to come
        // from the files and not from the first store's memory.
        EXPECT_EQ(SqlitePreferenceStore(file).GetInt("diamondNum"), 300) << c.label;
    }
}

namespace {
// A missing file reads as an empty string, so comparing against known contents also fails if the
// file is gone.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A real save of some size, closed (so checkpointed), as bytes.
std::string SavedDatabase() {
    TestSupport::TempDir dir;
    {
        // The store closes at the end of this block, before the file is read. While it is open,
        // part of the data may be in the write-ahead log and the main file alone would be
        // incomplete.
        SqlitePreferenceStore store(dir / "prefs.sqlite");
        // About 20000 bytes of values, enough to spread over several pages, so that the cases
        // which keep only the first 4096 bytes really do lose some.
        for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    return ReadAll(dir / "prefs.sqlite");
}

std::string DatabaseWithoutTheTable() {
    TestSupport::TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.sqlite").c_str(), &db);
    // A sound database that belongs to something else: nothing in it is damaged, it just has no
    // preference table.
    sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hello')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadAll(dir / "other.sqlite");
}
}  // namespace

TEST(SqlitePreferenceStore, DamagedFilesAreMovedAsideWithALineAndEmptyOnesAreSaidToBe) {
    const std::string saved = SavedDatabase();
    ASSERT_GT(saved.size(), 8192u);
    // An empty file has nothing worth keeping, so it is used in place and only mentioned in the
    // log. Anything with content is moved aside, and the log tells a file without the table from
    // one whose pages are broken.
    struct Case {
        const char* label;
        std::string content;
        bool movedAside;
        const char* logged;
    } cases[] = {
        {"empty file", "", false, "was empty"},
        {"one byte", "S", true, "holds no preference table"},
        {"a database without the table", DatabaseWithoutTheTable(), true, "holds no preference table"},
        {"cut to its first pages", saved.substr(0, 4096), true, "is damaged"},
        {"pages overwritten", saved.substr(0, 4096) + std::string(saved.size() - 4096, '\x5a'), true, "is damaged"},
    };
    for (const auto& c : cases) {
        TestSupport::TempDir dir;
        std::string file = dir / "prefs.sqlite";
        dir.Write("prefs.sqlite", c.content);
        Log::SetQuiet(true);
        LogCapture log;
        SqlitePreferenceStore store(file);
        Log::SetQuiet(false);
        EXPECT_TRUE(log.Contains(c.logged)) << c.label << ": " << log.Text();
        EXPECT_TRUE(log.Contains(file)) << c.label;
        EXPECT_EQ(!store.MovedAsidePath().empty(), c.movedAside) << c.label;
        if (c.movedAside) {
            // Compared inside EXPECT_TRUE so that a failure does not print whole database files.
            // The bytes must match exactly, so the store may not repair or write to the file
            // before it is set aside.
            EXPECT_TRUE(ReadAll(store.MovedAsidePath()) == c.content) << c.label << ": changed before it was kept";
        }
        ASSERT_TRUE(store.IsOpen()) << c.label;
        EXPECT_FALSE(store.IsReadOnly()) << c.label;
        store.SetInt("diamondNum", 320);
        EXPECT_EQ(store.GetInt("diamondNum"), 320) << c.label;
    }
}

TEST(SqlitePreferenceStore, ANullValueReadsAsAnEmptyText) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    { SqlitePreferenceStore(file).SetString("game_data", "{}"); }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Written past the store, with the kind left as it was, so the row still claims to be a text
    // but has no value.
    sqlite3_exec(db, "UPDATE prefs SET value = NULL", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The layers above see an empty entry, which they log and keep aside as unreadable.
    EXPECT_EQ(SqlitePreferenceStore(file).Read("game_data"), PreferenceValue(std::string()));
}

TEST(SqlitePreferenceStore, AValueOfAnUnknownKindIsCarriedWholeAndWrittenBackAsItWas) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    { SqlitePreferenceStore(file).SetString("made", "by this build"); }
    // Rows as a later build (or damage) might leave them: a kind this one does not know, in
    // each of SQLite's forms.
    const char* values[] = {"9007199254740993", "0.1", "'text'", "x'00ff10'", "NULL"};
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    for (int i = 0; i < 5; ++i) {
        // Kind 7 is the unknown one. The first value is 2^53 + 1, which a double cannot hold, so a
        // detour through floating point would turn it into 9007199254740992.
        std::string sql = "INSERT INTO prefs VALUES ('later" + std::to_string(i) + "', 7, " + values[i] + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);
    {
        SqlitePreferenceStore store(file);
        for (int i = 0; i < 5; ++i) {
            const std::string key = "later" + std::to_string(i);
            auto read = store.Read(key);
            // The kind decides, not the form of the value: even 'text', which would read well as a
            // string, has to come back as unknown.
            ASSERT_TRUE(read && std::holds_alternative<UnknownValue>(*read)) << values[i];
            EXPECT_EQ(std::get<UnknownValue>(*read).kind, 7);
            EXPECT_EQ(store.GetString(key, "default"), "default") << "read as no other type";
            // Each value goes back under a second key, so the original and its round trip lie side
            // by side for the query below.
            store.Write(key + ".copy", *read);
        }
    }
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* rows = nullptr;
    // Values are compared with IS because NULL = NULL is NULL in SQL and would not count as equal.
    // typeof is compared as well, since SQLite holds 1 and 1.0 to be equal although they are
    // stored differently. The join leaves out the row "made", which has no copy.
    sqlite3_prepare_v2(db,
                       "SELECT a.key, a.kind = b.kind AND typeof(a.value) = typeof(b.value) AND a.value IS b.value "
                       "FROM prefs a JOIN prefs b ON b.key = a.key || '.copy'",
                       -1, &rows, nullptr);
    int compared = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        ++compared;
        EXPECT_EQ(sqlite3_column_int(rows, 1), 1) << sqlite3_column_text(rows, 0) << " changed in the copy";
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    // Without this, a join that found no pairs would pass, as the loop would have nothing to
    // compare.
    EXPECT_EQ(compared, 5);
}

TEST(SqlitePreferenceStore, AFileThatCannotBeOpenedIsLeftAloneAndNamed) {
    TestSupport::TempDir dir;
    // A folder where the database should be.
    fs::create_directories(dir / "prefs.sqlite");
    Log::SetQuiet(true);
    SqlitePreferenceStore folder(dir / "prefs.sqlite");
    Log::SetQuiet(false);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_NE(folder.OpenError().find(dir / "prefs.sqlite"), std::string::npos) << folder.OpenError();
    // A path that cannot be opened is not treated as damage, so nothing is renamed.
    EXPECT_TRUE(folder.MovedAsidePath().empty());
    EXPECT_TRUE(fs::is_directory(dir / "prefs.sqlite"));

    // A save the player may not read: kept as it is, not replaced by a fresh one.
    const std::string saved = SavedDatabase();
    dir.Write("locked/prefs.sqlite", saved);
    // Both folders are open to all, so the file's own permissions are the one obstacle. The store
    // would be able to rename the file or start a new one beside it, and that is what must not
    // happen.
    fs::permissions(dir.Path(), fs::perms::all);
    fs::permissions(dir / "locked", fs::perms::all);
    fs::permissions(dir / "locked/prefs.sqlite", fs::perms::none);
    // Permission bits do not stop root, so the check has to run without privileges. The outcome
    // comes back as text, empty when all is well, and is judged outside.
    std::string problem = TestSupport::AsUnprivileged([&]() -> std::string {
        Log::SetQuiet(true);
        SqlitePreferenceStore store(dir / "locked/prefs.sqlite");
        if (store.IsOpen()) return "a file without permissions was opened";
        if (!store.MovedAsidePath().empty()) return "moved aside to " + store.MovedAsidePath();
        if (store.OpenError().find("locked/prefs.sqlite") == std::string::npos) return "error: " + store.OpenError();
        return "";
    });
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(ReadAll(dir / "locked/prefs.sqlite") == saved);
    // The save is still the only entry, so the failed attempt left no log, count or fresh database
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "locked"), fs::directory_iterator()), 1);
}

TEST(SqlitePreferenceStore, AReadOnlyFileIsReadAndSaysNothingWillBeKept) {
    TestSupport::TempDir dir;
    {
        SqlitePreferenceStore store(dir / "prefs.sqlite");
        store.SetInt("diamondNum", 450);
    }
    fs::permissions(dir.Path(), fs::perms::all);
    // Only the file loses its write permission; the folder stays writable, so read-only has to be
    // noticed from the file itself.
    fs::permissions(dir / "prefs.sqlite", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string problem = TestSupport::AsUnprivileged([&]() -> std::string {
        Log::SetQuiet(true);
        LogCapture log;
        SqlitePreferenceStore store(dir / "prefs.sqlite");
        if (!store.IsOpen()) return "not opened: " + store.OpenError();
        if (!store.IsReadOnly()) return "not seen as read-only";
        if (!log.Contains("is read-only")) return "nothing logged: " + log.Text();
        if (store.GetInt("diamondNum") != 450) return "the stored value is not read";
        // The write is dropped without an error, and the next line must still see the stored 450
        // rather than a value kept in memory.
        store.SetInt("diamondNum", 1);
        if (store.GetInt("diamondNum") != 450) return "a write changed a read-only store";
        return "";
    });
    EXPECT_EQ(problem, "");
}

namespace {
// Ways a disk refuses the store's writes: the store's own disk made full or failing, and the
// kernel's refusal of a file grown past the process's size limit.
struct Refusal {
    const char* label;
    // Takes the database path because the file-size limit depends on how large the files are at
    // that moment. The begin and end of an entry belong together, and what they change affects the
    // whole process.
    std::function<void(const std::string& file)> begin;
    std::function<void()> end;
};

std::vector<Refusal> Refusals() {
    return {
        {"no space left", [](const std::string&) { StoreDisk::Set(StoreDisk::State::Full); },
         [] { StoreDisk::Set(StoreDisk::State::Sound); }},
        {"a failing disk", [](const std::string&) { StoreDisk::Set(StoreDisk::State::Failing); },
         [] { StoreDisk::Set(StoreDisk::State::Sound); }},
        {"a file-size limit",
         [](const std::string& file) {
             std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             // The limit is the size of the larger of the two files. Rewriting bytes inside it
             // still works, but a write that would make that file grow is refused. Only the soft
             // limit is lowered, which lets the end function raise it again.
             limit.rlim_cur = std::max(fs::file_size(file), fs::file_size(file + "-wal"));
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [] {
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             // A process may raise its soft limit up to the hard one without privileges, and the
             // hard limit was left alone.
             limit.rlim_cur = limit.rlim_max;
             setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
}
}  // namespace

TEST(SqlitePreferenceStore, WritesTheDiskRefusesAreCountedAndTheStoreSavesAgainOnceItCan) {
    const std::string big(64 * 1024, 'r');  // past any space a refusing disk leaves
    for (const Refusal& refusal : Refusals()) {
        TestSupport::TempDir dir;
        const std::string file = dir / "prefs.sqlite";
        {
            SqlitePreferenceStore store(file);
            store.SetInt("diamondNum", 300);
            store.SetString("game_data", "{\"current_level\":2}");
            EXPECT_EQ(store.LostWrites(), 0u) << refusal.label;
            EXPECT_EQ(store.SavingFailures(), 0u) << refusal.label;

            Log::SetQuiet(true);
            LogCapture log;
            refusal.begin(file);
            // The first of the lost writes. The earlier game_data stays in the file, as a refused
            // write leaves the old value in place.
            store.SetString("game_data", big);
            {
                // A group of writes is lost whole, never in part.
                PreferenceStore::Transaction won(&store);
                store.SetInt("diamondNum", 320);
                store.SetString("game_data", big + "3");
                // Commit reports the refusal, so a caller can tell that neither the int nor the
                // text was kept, even though the int alone is small.
                EXPECT_FALSE(won.Commit()) << refusal.label;
            }
            // A write that changes nothing touches no file, and tells nothing of the disk.
            store.DeleteKey("never there");
            // The 320 was lost with its group, so 300 is still the stored value and this write
            // changes nothing. It goes through while the disk refuses, and is not counted as lost.
            store.SetInt("diamondNum", 300);
            // Lifted before the checks, so that the test's own output does not run into the limit.
            refusal.end();
            Log::SetQuiet(false);
            // One single write and the two in the group: a lost transaction counts each of its
            // writes.
            EXPECT_EQ(store.LostWrites(), 3u) << refusal.label;
            // Failures in a row count as one, and the number goes up again only when saving breaks
            // after a write that was kept.
            EXPECT_EQ(store.SavingFailures(), 1u) << refusal.label << ": one failure, told once";
            EXPECT_TRUE(log.Contains(file + " cannot be written")) << refusal.label << ": " << log.Text();
            EXPECT_FALSE(store.IsReadOnly()) << refusal.label;

            store.SetString("game_data", "{\"current_level\":4}");
            EXPECT_TRUE(log.Contains(file + " is written again")) << refusal.label;
            // A later success does not take anything off the count of lost writes.
            EXPECT_EQ(store.LostWrites(), 3u) << refusal.label;

            // Failing again after a kept write is a new time to tell the player.
            Log::SetQuiet(true);
            refusal.begin(file);
            store.SetString("big", big);
            refusal.end();
            Log::SetQuiet(false);
            EXPECT_EQ(store.SavingFailures(), 2u) << refusal.label;
        }
        // Opened afresh to see what is really in the files: the last value of each kept write, and
        // no trace of the refused ones.
        SqlitePreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetInt("diamondNum"), 300) << refusal.label;
        EXPECT_EQ(reopened.GetString("game_data"), "{\"current_level\":4}") << refusal.label;
        EXPECT_FALSE(reopened.HasKey("big")) << refusal.label;
    }
}

TEST(SqlitePreferenceStore, TransactionsKeepAllOrNothingAndNest) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    {
        SqlitePreferenceStore store(file);
        {
            PreferenceStore::Transaction outer(&store);
            store.SetInt("diamondNum", 320);
            {
                PreferenceStore::Transaction inner(&store);
                // Goes into the outer transaction. The inner Commit only agrees to it, and nothing
                // is final until the outer one commits.
                store.SetString("game_data", "{}");
                EXPECT_TRUE(inner.Commit());
            }
            EXPECT_TRUE(outer.Commit());
        }
        {
            // Never committed, so its destructor undoes the write at the end of the block and the
            // 320 from before is back.
            PreferenceStore::Transaction abandoned(&store);  // as if an exception left the scope
            store.SetInt("diamondNum", 999);
        }
        EXPECT_EQ(store.GetInt("diamondNum"), 320);
        {
            PreferenceStore::Transaction outer(&store);
            store.SetInt("diamondNum", 777);
            { PreferenceStore::Transaction inner(&store); }  // an inner scope that gave up spoils the whole
            // Commit returns false although this scope itself did nothing wrong; a caller that
            // ignored the result would believe the 777 was saved.
            EXPECT_FALSE(outer.Commit());
        }
        EXPECT_EQ(store.GetInt("diamondNum"), 320);
    }

    // Killed inside a transaction: none of its writes are there after a restart.
    pid_t child = fork();
    // The block above has closed its store before the fork. An SQLite connection must not be
    // carried into a child process, so parent and child each open their own.
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new SqlitePreferenceStore(file);  // never closed
        // Also on the heap, so that no destructor rolls it back. The writes have to vanish because
        // they were never committed, not because something cleaned up.
        auto* open = new PreferenceStore::Transaction(store);
        store->SetInt("diamondNum", 340);
        store->SetString("game_data", "{\"current_level\":4}");
        (void)open;
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("diamondNum"), 320);
    EXPECT_EQ(store.GetString("game_data"), "{}");
}

TEST(SqlitePreferenceStore, SaveLeavesEverythingInTheMainFile) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    SqlitePreferenceStore store(file);  // stays open, as a paused game's does
    for (int i = 0; i < 50; ++i) store.SetInt("k" + std::to_string(i), i);
    // Shows that the log holds data before the pause; otherwise the check for an empty one further
    // down would prove nothing.
    EXPECT_GT(fs::file_size(file + "-wal"), 0u);
    // The store lives on the stack, so the shared pointer gets a deleter that does nothing.
    PlayerPrefs::Use(std::shared_ptr<PreferenceStore>(&store, [](PreferenceStore*) {}));
    // The pause is what triggers the save, and it reaches the store through PlayerPrefs, which is
    // why the store has to be in use first.
    Device::NotifyPause(true);
    Device::NotifyPause(false);
    // PlayerPrefs must let go before the store on the stack is destroyed, or it would be left with
    // a dangling pointer.
    PlayerPrefs::Use(nullptr);
    // Copying the log into the main file does not shorten it by itself, so a size of 0 shows that
    // it was truncated as well.
    EXPECT_EQ(fs::file_size(file + "-wal"), 0u);

    // A backup that copies only the main file has it all.
    fs::copy_file(file, dir / "backup.sqlite");
    SqlitePreferenceStore backup(dir / "backup.sqlite");
    EXPECT_EQ(backup.GetInt("k49", -1), 49);
}

namespace {
// The write-ahead log as SQLite lays it out: a 32-byte header holding the page size, then
// frames of a 24-byte header and one page each.
struct WalLayout {
    std::uint32_t pageSize = 0;
    std::size_t frames = 0;
    // With 4096-byte pages a frame takes 4120 bytes, so frame 0 starts at 32 and frame 1 at 4152.
    std::size_t FrameAt(std::size_t frame) const { return 32 + frame * (24 + pageSize); }
};

WalLayout LayoutOf(const std::string& wal) {
    const std::string bytes = ReadAll(wal);
    WalLayout layout;
    // A missing or cut log gives zero frames, which the caller's check on the frame count then
    // catches.
    if (bytes.size() < 32) return layout;
    // The page size is a big-endian number at offset 8: the bytes 00 00 10 00 give 4096.
    for (int i = 8; i < 12; ++i) layout.pageSize = layout.pageSize << 8 | static_cast<unsigned char>(bytes[i]);
    // The division drops a last frame that is not complete.
    layout.frames = (bytes.size() - 32) / (24 + layout.pageSize);
    return layout;
}
}  // namespace

TEST(SqlitePreferenceStore, ALogDamagedAfterASaveLosesOnlyWhatCameAfterItAndSaysSo) {
    struct Case {
        const char* label;
        bool firstFrame;  // else one in the middle
    } cases[] = {{"the log's first frame", true}, {"a frame in the middle", false}};
    for (const auto& c : cases) {
        TestSupport::TempDir dir;
        const std::string file = dir / "prefs.sqlite", wal = file + "-wal";
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = new SqlitePreferenceStore(file);  // never closed
            {
                PreferenceStore::Transaction won(store);
                // Written in a transaction of its own, which puts the level in the main file, out
                // of reach of damage to the log.
                store->SetString("game_data", "{\"current_level\":12}");
                won.Commit();
            }
            // Each write commits by itself, so the log grows with every one and damage in the
            // middle falls between two commits' worth of data.
            for (int i = 0; i < 40; ++i) store->SetInt("k" + std::to_string(i), i);
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The saved level went into the main file with its transaction; the log holds the writes since.
        const WalLayout layout = LayoutOf(wal);
        ASSERT_GT(layout.frames, 20u) << c.label;
        std::string damaged = ReadAll(wal);
        // 24 skips the frame's header and 100 goes well into its page. Changing the page breaks
        // the frame's checksum, and SQLite reads a log only up to the first frame that does not
        // check out. Frame 0 therefore costs the whole log, a middle one only the later half.
        const std::size_t at = layout.FrameAt(c.firstFrame ? 0 : layout.frames / 2) + 24 + 100;
        // Flipping every bit makes sure the byte changes, whatever it was.
        damaged[at] = static_cast<char>(~damaged[at]);
        { std::ofstream(wal, std::ios::binary | std::ios::trunc) << damaged; }
        // Read before the store opens, as opening may already change the main file.
        const std::string main = ReadAll(file);

        Clock::UseFake(1700000000000);
        Log::SetQuiet(true);
        LogCapture log;
        {
            SqlitePreferenceStore store(file);
            Log::SetQuiet(false);
            Clock::UseSystem();
            EXPECT_TRUE(log.Contains("are lost (a damaged write-ahead log")) << c.label << ": " << log.Text();
            const std::string kept = file + ".behind-1700000000";
            EXPECT_EQ(store.KeptBehindPath(), kept) << c.label;
            // Both files are set aside as they were found, the main file and its log together,
            // since the log means nothing without the database it belongs to.
            EXPECT_TRUE(ReadAll(kept) == main) << c.label;
            EXPECT_TRUE(ReadAll(kept + "-wal") == damaged) << c.label << ": the damaged log is kept as it was";

            EXPECT_EQ(store.GetString("game_data"), "{\"current_level\":12}") << c.label;
            // k0 is the first write in the log, so it survives when the damage is in the middle
            // and is lost with the first frame. k39 is the last one and is lost in both cases.
            EXPECT_EQ(store.HasKey("k0"), !c.firstFrame) << c.label;
            EXPECT_FALSE(store.HasKey("k39")) << c.label;
            store.SetInt("after", 1);
        }
        // Told once: the next start finds the count in step with the database.
        LogCapture again;
        SqlitePreferenceStore reopened(file);
        EXPECT_FALSE(again.Contains("are lost")) << c.label << ": " << again.Text();
        EXPECT_EQ(reopened.GetInt("after"), 1) << c.label;
    }
}

TEST(SqlitePreferenceStore, ASaveFromBeforeTheCountOfSavesOpensAsBeforeAndIsStillReadTheOldWay) {
    TestSupport::TempDir dir;
    const std::string file = dir / "prefs.sqlite";
    // The table is made by hand, without the .saves file that the store writes beside its
    // database, to stand for a save from a build that had none.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB) WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES ('diamondNum', 1, 450)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        LogCapture log;
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(store.GetInt("diamondNum"), 450);
        // A missing count is no evidence of a loss, so the player must not be told of one.
        EXPECT_FALSE(log.Contains("lost")) << log.Text();
        EXPECT_FALSE(log.Contains("gone")) << log.Text();
        // This write brings the count file into being, which is checked once the store has closed.
        store.SetInt("diamondNum", 460);
    }
    EXPECT_TRUE(fs::exists(file + ".saves"));
    // The values stay where and as an older build reads them.
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = 'diamondNum'", -1, &row, nullptr);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    // Kind 1 with a plain integer, just as the row was inserted by hand above, so nothing about
    // the format has moved.
    EXPECT_EQ(sqlite3_column_int(row, 0), 1);
    EXPECT_EQ(sqlite3_column_int(row, 1), 460);
    sqlite3_finalize(row);
    sqlite3_close(db);

    // A count beside it that cannot be read is started again, not taken for a loss.
    dir.Write("prefs.sqlite.saves", "garbage");
    LogCapture log;
    SqlitePreferenceStore store(file);
    EXPECT_TRUE(log.Contains("cannot be read")) << log.Text();
    EXPECT_FALSE(log.Contains("lost")) << log.Text();
    // The values do not depend on the count: the one written last is still there.
    EXPECT_EQ(store.GetInt("diamondNum"), 460);
}

TEST(SqlitePreferenceStore, SecondDamageInTheSameSecondKeepsBothCopies) {
    TestSupport::TempDir dir;
    std::string file = dir / "prefs.sqlite";
    // The clock stands still, so both damaged files ask for the same name.
    Clock::UseFake(1700000000000);
    Log::SetQuiet(true);
    dir.Write("prefs.sqlite", "first broken");
    { SqlitePreferenceStore store(file); }
    // The first store left a fresh database here. Its log and shared-memory files have to go with
    // it, or they would lie beside a main file they do not belong to.
    fs::remove(file);
    fs::remove(file + "-wal");
    fs::remove(file + "-shm");
    dir.Write("prefs.sqlite", "second broken");
    SqlitePreferenceStore store(file);
    Log::SetQuiet(false);
    Clock::UseSystem();
    EXPECT_TRUE(fs::exists(file + ".corrupt-1700000000"));
    // The second copy gets "-2" instead of replacing the first, so neither damaged save is lost.
    EXPECT_EQ(store.MovedAsidePath(), file + ".corrupt-1700000000-2");
}

TEST(SqlitePreferenceStore, KeysAreDataNeverSql) {
    TestSupport::TempDir dir;
    SqlitePreferenceStore store(dir / "prefs.sqlite");
    // Pasted into a statement, the quote would end the string literal and the rest would drop the
    // table.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    store.SetString(hostile, "v");
    // A second write after the hostile key shows that the table is still there.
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
    // The type rules of the store hold through PlayerPrefs too: "lang" is a text, so the int
    // default comes back.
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
    // Emptied by DeleteAll and detached since, the old store must not receive the new value.
    EXPECT_EQ(store->Size(), 0u);
    PlayerPrefs::Use(nullptr);
}
