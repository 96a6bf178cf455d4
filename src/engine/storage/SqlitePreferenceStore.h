#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/storage/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The store on disk: one SQLite database in WAL mode, every write committed at
// once (or with its transaction), and the log checkpointed into the main file after each
// transaction. Each commit adds one to a count of saves held in the database and in a file
// beside it ("<name>.saves"): a start that finds the database behind that count (a damaged
// log lost its last commits, or an older copy took its place) says how many saves were lost
// and copies the files as they were to "<name>.behind-<unix seconds>". A file SQLite finds damaged, or one that lost its
// table, is moved aside to "<name>.corrupt-<unix seconds>" and a fresh database takes
// its place. A file that exists but cannot be opened (its permissions, a folder in its
// place) is left alone: the store stays closed and OpenError says why. The files go through
// StoreDisk, which a script can make full or failing.
class SqlitePreferenceStore : public PreferenceStore {
public:
    // Default file inside the data folder.
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    explicit SqlitePreferenceStore(std::string filePath);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // Opens FILE_NAME in Paths::PersistentDataPath().
    static std::shared_ptr<SqlitePreferenceStore> OpenDefault();

    std::optional<PreferenceValue> Read(const std::string& key) const override;
    void Write(const std::string& key, const PreferenceValue& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override;

    const std::string& FilePath() const { return _filePath; }
    // False when the file could not be opened (OpenError says why); the store then keeps nothing.
    bool IsOpen() const { return _db != nullptr; }
    const std::string& OpenError() const { return _openError; }
    // Opened, but nothing written is kept: the file or its folder cannot be written.
    bool IsReadOnly() const override;
    // A write that fails (a full or failing disk, a file that became read-only) is logged and
    // counted, and the store goes on: the next write that can be kept is.
    std::uint64_t LostWrites() const override;
    std::uint64_t SavingFailures() const override;
    // Where a damaged file was moved at open; empty when none was.
    const std::string& MovedAsidePath() const { return _movedAside; }
    // Where the files were copied when the database was found behind its count of saves (some
    // were lost); empty when it was not.
    const std::string& KeptBehindPath() const { return _keptBehind; }

protected:
    void BeginTransaction() override;
    bool EndTransaction(bool commit) override;

private:
    enum class Opened { Ok, Damaged, Inaccessible };
    Opened TryOpen(bool hadData, std::string& error);
    void Close();
    void StartCounting();
    bool MoveAside();
    std::optional<std::int64_t> RecordedSaves() const;
    void RecordSaves();
    void RecordSave();
    void CheckSaves(bool hadData);
    void KeepBehindFiles();
    void Begin();
    bool End(bool commit, bool durable);
    bool Run(const char* sql, const char* what);
    std::optional<PreferenceValue> ReadLocked(const std::string& key) const;
    // Runs one prepared write: at once outside a transaction, else as part of it.
    void Apply(sqlite3_stmt* statement, const char* what);
    void NoteReadOnly(int code);
    void Lost(std::uint64_t writes);
    void Kept();
    // Whether the commit just made (one that changed rows) reached the files.
    bool WroteFile() const;
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    std::string _filePath;
    std::string _movedAside;
    std::string _keptBehind;
    std::string _openError;
    bool _readOnly = false;
    int _transactionDepth = 0;
    bool _rollbackOnly = false;     // a scope gave up
    bool _transactionFailed = false;  // a write of it could not be made
    bool _inTransaction = false;
    std::uint64_t _pending = 0;     // writes made in the open transaction
    std::uint64_t _lostWrites = 0;
    std::uint64_t _savingFailures = 0;
    bool _lastKept = true;
    bool _wal = false;       // the journal is the write-ahead log
    bool _wroteLog = false;  // the last commit added to the write-ahead log
    std::int64_t _saves = 0;  // commits the database holds
    int _savesFile = -1;      // the count beside it
    bool _savesUnwritable = false;
    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _countSave = nullptr;
};

}  // namespace Engine
