#include "engine/storage/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
enum Kind { KIND_STRING = 0, KIND_INT = 1, KIND_FLOAT = 2 };

const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value BLOB"
    ") WITHOUT ROWID";

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement, std::string& error) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

// Runs a prepared statement to completion and leaves it ready for reuse.
bool Step(sqlite3* db, sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) Log::Error(std::string("PlayerPrefs: ") + what + " failed: " + sqlite3_errmsg(db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

std::string FreeName(const std::string& base) {
    std::error_code ec;
    if (!fs::exists(base, ec)) return base;
    for (int n = 2;; ++n) {
        std::string candidate = base + "-" + std::to_string(n);
        if (!fs::exists(candidate, ec)) return candidate;
    }
}
}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string filePath) : _filePath(std::move(filePath)) {
    std::error_code ec;
    fs::path parent = fs::path(_filePath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string error;
    if (TryOpen(error)) return;
    Log::Error("PlayerPrefs: cannot open " + _filePath + " (" + error + "); moving it aside and starting afresh");
    Close();
    MoveAside();
    if (!TryOpen(error)) {
        Log::Error("PlayerPrefs: cannot create " + _filePath + " (" + error + "); preferences will not be kept");
        Close();
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

std::shared_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenDefault() {
    return std::make_shared<SqlitePreferenceStore>((fs::path(Paths::PersistentDataPath()) / FILE_NAME).string());
}

bool SqlitePreferenceStore::TryOpen(std::string& error) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(_filePath.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        error = _db ? sqlite3_errmsg(_db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(_db, 2000);
    sqlite3_extended_result_codes(_db, 1);
    // WAL keeps each commit in the log file at once; NORMAL sync is enough for a
    // killed process, and Flush checkpoints with a full sync for power loss.
    if (!Exec(_db, "PRAGMA journal_mode=WAL", error)) return false;
    if (!Exec(_db, "PRAGMA synchronous=NORMAL", error)) return false;

    // A damaged file often opens fine and fails only when read.
    sqlite3_stmt* check = nullptr;
    if (!Prepare(_db, "PRAGMA quick_check", &check, error)) return false;
    bool healthy = false;
    if (sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* verdict = sqlite3_column_text(check, 0);
        healthy = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
    }
    if (!healthy) error = "integrity check failed: " + std::string(sqlite3_errmsg(_db));
    sqlite3_finalize(check);
    if (!healthy) return false;

    if (!Exec(_db, SCHEMA, error)) return false;
    return Prepare(_db, "SELECT kind, value FROM prefs WHERE key = ?1", &_select, error) &&
           Prepare(_db,
                   "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   &_upsert, error) &&
           Prepare(_db, "DELETE FROM prefs WHERE key = ?1", &_delete, error) &&
           Prepare(_db, "DELETE FROM prefs", &_deleteAll, error);
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void SqlitePreferenceStore::MoveAside() {
    // Kept, never deleted: the player's data may still be recoverable by hand.
    std::string target = FreeName(_filePath + ".corrupt-" + std::to_string(Clock::UnixSeconds()));
    std::error_code ec;
    fs::rename(_filePath, target, ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot move " + _filePath + " aside: " + ec.message());
        return;
    }
    _movedAside = target;
    Log::Error("PlayerPrefs: damaged preference database moved to " + target);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = _filePath + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
    }
}

std::optional<PreferenceValue> SqlitePreferenceStore::Read(const std::string& key) const {
    std::lock_guard lock(_mutex);
    if (!_db) return std::nullopt;
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<PreferenceValue> result;
    int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_int(_select, 0)) {
            case KIND_INT: result = static_cast<int>(sqlite3_column_int64(_select, 1)); break;
            case KIND_FLOAT: result = static_cast<float>(sqlite3_column_double(_select, 1)); break;
            case KIND_STRING: {
                const void* blob = sqlite3_column_blob(_select, 1);
                int size = sqlite3_column_bytes(_select, 1);
                result = blob ? std::string(static_cast<const char*>(blob), static_cast<size_t>(size)) : std::string();
                break;
            }
            default: Log::Warning("PlayerPrefs: key " + key + " holds a value of unknown kind"); break;
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("PlayerPrefs: read failed: " + std::string(sqlite3_errmsg(_db)));
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return result;
}

void SqlitePreferenceStore::Write(const std::string& key, const PreferenceValue& value) {
    std::lock_guard lock(_mutex);
    if (!_db) return;
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_int(_upsert, 2, KIND_STRING);
        // Stored as a blob so text with NULs or invalid UTF-8 comes back byte for byte.
        sqlite3_bind_blob(_upsert, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else if (const auto* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(_upsert, 2, KIND_INT);
        sqlite3_bind_int64(_upsert, 3, *number);
    } else {
        sqlite3_bind_int(_upsert, 2, KIND_FLOAT);
        sqlite3_bind_double(_upsert, 3, std::get<float>(value));
    }
    Step(_db, _upsert, "write");
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const { return Read(key).has_value(); }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    if (!_db) return;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Step(_db, _delete, "delete");
}

void SqlitePreferenceStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    if (!_db) return;
    Step(_db, _deleteAll, "delete all");
}

void SqlitePreferenceStore::Flush() {
    std::lock_guard lock(_mutex);
    if (!_db) return;
    std::string error;
    if (!Exec(_db, "PRAGMA wal_checkpoint(FULL)", error)) Log::Error("PlayerPrefs: checkpoint failed: " + error);
}

}  // namespace Engine
