#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/storage/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The store on disk: one SQLite database in WAL mode, every write committed at
// once. A file that cannot be opened or fails its check is moved aside to
// "<name>.corrupt-<unix seconds>" and a fresh database takes its place.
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
    // False only when even a fresh database could not be made; the store then keeps nothing.
    bool IsOpen() const { return _db != nullptr; }
    // Where a damaged file was moved at open; empty when none was.
    const std::string& MovedAsidePath() const { return _movedAside; }

private:
    bool TryOpen(std::string& error);
    void Close();
    void MoveAside();

    std::string _filePath;
    std::string _movedAside;
    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace Engine
