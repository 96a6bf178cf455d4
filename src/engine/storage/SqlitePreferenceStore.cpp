#include "engine/storage/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/storage/Durable.h"
#include "engine/storage/StoreDisk.h"
#include "engine/time/Clock.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// These numbers are stored in the kind column of existing files, so renumbering them would make
// Read misinterpret values saved earlier.
enum Kind { KIND_STRING = 0, KIND_INT = 1, KIND_FLOAT = 2 };

const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value BLOB"
    ") WITHOUT ROWID";
// How many commits the database holds; a copy of the count lives beside it (SAVES_SUFFIX), so a
// start that finds the database behind knows saves were lost. Older databases have no such
// table and start counting at 0.
const char* SAVES_SCHEMA =
    "CREATE TABLE IF NOT EXISTS saves (id INTEGER PRIMARY KEY CHECK (id = 1), count INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO saves VALUES (1, 0)";
constexpr const char* SAVES_SUFFIX = ".saves";
constexpr int SAVES_DIGITS = 20;

// Extended result codes carry the primary code in the low byte: 779 (SQLITE_CORRUPT_INDEX) & 0xFF
// is 11, SQLITE_CORRUPT. Comparing the whole code would miss such variants.
bool IsDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's message, with the system's reason when a system call failed.
std::string Describe(sqlite3* db) {
    // sqlite3_open_v2 leaves a null handle when it cannot allocate one.
    if (!db) return "out of memory";
    std::string message = sqlite3_errmsg(db);
    if (int error = sqlite3_system_errno(db)) message += " (" + std::error_code(error, std::generic_category()).message() + ")";
    return message;
}

// Sets error on failure only, so text from an earlier step survives a success; TryOpen clears it
// where that matters.
int Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : Describe(db);
    sqlite3_free(message);
    return rc;
}

// The persistent flag tells SQLite the statement will be kept and reused for long, as the four
// member statements are.
bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement, std::string& error) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

// The journal mode SQLite settled on: a build without the write-ahead log keeps its rollback journal.
bool InWalMode(sqlite3* db) {
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) != SQLITE_OK) return false;
    const bool wal = sqlite3_step(mode) == SQLITE_ROW &&
                     sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
    sqlite3_finalize(mode);
    return wal;
}

// Runs a prepared statement to completion and leaves it ready for reuse; gives SQLite's code.
int Step(sqlite3* db, sqlite3_stmt* statement, const char* what) {
    // One step completes a statement that returns no rows, which is what the callers pass.
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Log::Error(std::string("PlayerPrefs: ") + what + " failed: " + sqlite3_errmsg(db));
    // Without the reset the statement would stay active and refuse new bindings; clearing them
    // drops the copies of the last key and value.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

// A row of a kind this build does not know, kept in the form SQLite holds its value in.
UnknownValue Unknown(sqlite3_stmt* row, int kind) {
    UnknownValue unknown{kind, sqlite3_column_type(row, 1), {}};
    switch (unknown.form) {
        case SQLITE_INTEGER: unknown.bytes = std::to_string(sqlite3_column_int64(row, 1)); break;
        case SQLITE_FLOAT: {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", sqlite3_column_double(row, 1));
            unknown.bytes = text;
            break;
        }
        case SQLITE_NULL: break;
        default: {
            const void* blob = sqlite3_column_blob(row, 1);
            if (blob) unknown.bytes.assign(static_cast<const char*>(blob), static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
        }
    }
    return unknown;
}

void BindUnknown(sqlite3_stmt* upsert, const UnknownValue& unknown) {
    sqlite3_bind_int(upsert, 2, unknown.kind);
    const std::string& bytes = unknown.bytes;
    switch (unknown.form) {
        case SQLITE_INTEGER: sqlite3_bind_int64(upsert, 3, std::strtoll(bytes.c_str(), nullptr, 10)); break;
        case SQLITE_FLOAT: sqlite3_bind_double(upsert, 3, std::strtod(bytes.c_str(), nullptr)); break;
        case SQLITE_NULL: sqlite3_bind_null(upsert, 3); break;
        case SQLITE_TEXT: sqlite3_bind_text(upsert, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_blob(upsert, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
}

// Whether the database has the table; nullopt, with SQLite's code in rc, when it cannot tell.
std::optional<bool> HasTable(sqlite3* db, const char* name, int& rc, std::string& error) {
    sqlite3_stmt* query = nullptr;
    if (!Prepare(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", &query, error)) {
        rc = sqlite3_errcode(db);
        return std::nullopt;
    }
    sqlite3_bind_text(query, 1, name, -1, SQLITE_STATIC);
    rc = sqlite3_step(query);
    const bool has = rc == SQLITE_ROW && sqlite3_column_int(query, 0) == 1;
    sqlite3_finalize(query);
    if (rc != SQLITE_ROW) return std::nullopt;
    return has;
}

// A missing file counts as 0 bytes, the same as an empty one, which is how the constructor's
// hadData test treats both.
std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// Tries the plain name, then numbers from 2: if "p.corrupt-100" is taken the result is
// "p.corrupt-100-2", then "p.corrupt-100-3". This keeps two moves within the same second apart.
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
    const bool existed = fs::exists(_filePath, ec);
    // A database with anything in it has at least one page, in the file or still in its log.
    const bool hadData = SizeOf(_filePath) > 0 || SizeOf(_filePath + "-wal") > 0;

    std::string error;
    Opened opened = TryOpen(hadData, error);
    if (opened == Opened::Ok) {
        if (existed && !hadData) Log::Warning("PlayerPrefs: " + _filePath + " was empty; starting with no saved data");
        if (_readOnly) Log::Error("PlayerPrefs: " + _filePath + " is read-only; progress will not be saved");
        StartCounting();
        return;
    }
    Close();
    if (opened == Opened::Inaccessible) {
        // Not damage: the player's data is likely whole, so nothing is moved or made in its place.
        _openError = "cannot open " + _filePath + ": " + error;
        Log::Error("PlayerPrefs: " + _openError);
        return;
    }
    Log::Error("PlayerPrefs: " + _filePath + " is damaged (" + error + "); moving it aside and starting afresh");
    if (!MoveAside()) {
        _openError = _filePath + " is damaged and cannot be moved aside";
        return;
    }
    if (TryOpen(false, error) != Opened::Ok) {
        _openError = "cannot create " + _filePath + ": " + error;
        Log::Error("PlayerPrefs: " + _openError + "; preferences will not be kept");
        Close();
        return;
    }
    StartCounting();
}

void SqlitePreferenceStore::StartCounting() {
    // A store that keeps nothing fails from its first write on.
    _lastKept = !_readOnly;
    _savingFailures = _readOnly ? 1 : 0;
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

std::shared_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenDefault() {
    return std::make_shared<SqlitePreferenceStore>((fs::path(Paths::PersistentDataPath()) / FILE_NAME).string());
}

SqlitePreferenceStore::Opened SqlitePreferenceStore::TryOpen(bool hadData, std::string& error) {
    _readOnly = false;
    auto failed = [&](int code) {
        if (error.empty()) error = Describe(_db);
        return IsDamage(code) ? Opened::Damaged : Opened::Inaccessible;
    };
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    error.clear();
    int rc = sqlite3_open_v2(_filePath.c_str(), &_db, flags, StoreDisk::VfsName());
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(_db, 2000);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_wal_hook(_db, &SqlitePreferenceStore::OnWalCommit, this);
    // SQLite quietly opens a file it may not write read-only.
    _readOnly = sqlite3_db_readonly(_db, "main") == 1;

    // A damaged file often opens fine and fails only when read.
    sqlite3_stmt* check = nullptr;
    if (!Prepare(_db, "PRAGMA quick_check", &check, error)) return failed(sqlite3_errcode(_db));
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW && sqlite3_column_text(check, 0))
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return failed(rc);
    if (verdict != "ok") {
        error = "integrity check failed: " + verdict;
        return Opened::Damaged;
    }

    auto prefsTable = HasTable(_db, "prefs", rc, error);
    if (!prefsTable) return failed(rc);
    const bool hasTable = *prefsTable;
    if (!hasTable && hadData) {
        // A file cut short reads as an empty database; one that held data but no table is not ours.
        error = "it holds no preference table";
        return Opened::Damaged;
    }
    auto savesTable = HasTable(_db, "saves", rc, error);
    if (!savesTable) return failed(rc);
    _saves = 0;
    if (*savesTable) {
        sqlite3_stmt* count = nullptr;
        if (!Prepare(_db, "SELECT count FROM saves WHERE id = 1", &count, error)) return failed(sqlite3_errcode(_db));
        rc = sqlite3_step(count);
        if (rc == SQLITE_ROW) _saves = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc);
    }
    // Before anything is written, while the files are as the last run left them.
    CheckSaves(hadData);
    // Only a file found sound is written to: a damaged one is kept as it was.
    // WAL keeps each commit in the log file at once; NORMAL sync is enough for a
    // killed process, and Flush checkpoints with a full sync for power loss.
    rc = Exec(_db, "PRAGMA journal_mode=WAL", error);
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_READONLY) return failed(rc);
    _readOnly = _readOnly || rc != SQLITE_OK;
    _wal = !_readOnly && InWalMode(_db);
    error.clear();
    if (!_readOnly && (rc = Exec(_db, "PRAGMA synchronous=NORMAL", error)) != SQLITE_OK) return failed(rc);

    if (!hasTable && _readOnly) return Opened::Ok;  // nothing to read, nothing can be written

    if ((rc = Exec(_db, SCHEMA, error)) != SQLITE_OK) return failed(rc);
    if (!_readOnly && (rc = Exec(_db, SAVES_SCHEMA, error)) != SQLITE_OK) return failed(rc);
    if ((*savesTable || !_readOnly) &&
        !Prepare(_db, "UPDATE saves SET count = count + 1 WHERE id = 1", &_countSave, error))
        return failed(sqlite3_errcode(_db));
    if (!Prepare(_db, "SELECT kind, value FROM prefs WHERE key = ?1", &_select, error) ||
        !Prepare(_db,
                 "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 &_upsert, error) ||
        !Prepare(_db, "DELETE FROM prefs WHERE key = ?1", &_delete, error) ||
        !Prepare(_db, "DELETE FROM prefs", &_deleteAll, error))
        return failed(sqlite3_errcode(_db));
    return Opened::Ok;
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_deleteAll, &_countSave}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _transactionDepth = 0;
    if (_savesFile >= 0) ::close(_savesFile);
    _savesFile = -1;
}

std::optional<std::int64_t> SqlitePreferenceStore::RecordedSaves() const {
    const std::string path = _filePath + SAVES_SUFFIX;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    std::getline(in, text);
    std::int64_t count = 0;
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size() || count < 0) {
        Log::Warning("PlayerPrefs: " + path + " cannot be read; its count of saves starts again");
        return std::nullopt;
    }
    return count;
}

void SqlitePreferenceStore::RecordSaves() {
    if (_readOnly) return;
    const std::string path = _filePath + SAVES_SUFFIX;
    if (_savesFile < 0) _savesFile = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // One write of a fixed size in place, after each commit: cheap, and never half a number.
    char text[SAVES_DIGITS + 2];
    std::snprintf(text, sizeof text, "%0*lld\n", SAVES_DIGITS, static_cast<long long>(_saves));
    const auto size = static_cast<std::size_t>(SAVES_DIGITS + 1);
    if (_savesFile >= 0 && ::pwrite(_savesFile, text, size, 0) == static_cast<ssize_t>(size)) return;
    if (!_savesUnwritable) Log::Warning("PlayerPrefs: cannot write " + path + "; a lost save would go unnoticed");
    _savesUnwritable = true;
}

void SqlitePreferenceStore::CheckSaves(bool hadData) {
    auto recorded = RecordedSaves();
    if (recorded && *recorded > _saves && _movedAside.empty()) {
        if (!hadData) {
            Log::Warning("PlayerPrefs: " + _filePath + " is gone, though " + std::to_string(*recorded) +
                         " save(s) were made; starting with no saved data");
        } else {
            Log::Error("PlayerPrefs: " + _filePath + " holds " + std::to_string(_saves) + " save(s), but " +
                       std::to_string(*recorded) + " were made: the last " + std::to_string(*recorded - _saves) +
                       " are lost (a damaged write-ahead log, or an older copy of the file)");
            if (!_readOnly) KeepBehindFiles();
        }
    }
    // Counted from the database from now on; a damaged one moved aside took its count with it.
    if (!recorded || *recorded != _saves) RecordSaves();
}

void SqlitePreferenceStore::KeepBehindFiles() {
    // Copies: the database goes on from what it holds, and the frames it could not read stay for a repair by hand.
    const std::string target = FreeName(_filePath + ".behind-" + std::to_string(Clock::UnixSeconds()));
    std::error_code ec;
    fs::copy_file(_filePath, target, ec);
    if (!ec && fs::exists(_filePath + "-wal", ec)) fs::copy_file(_filePath + "-wal", target + "-wal", ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot keep the files as they were: " + ec.message());
        return;
    }
    _keptBehind = target;
    Log::Error("PlayerPrefs: the files as they were are kept as " + target + " and " + target + "-wal");
}

void SqlitePreferenceStore::RecordSave() {
    ++_saves;
    RecordSaves();
}

bool SqlitePreferenceStore::MoveAside() {
    // Kept, never deleted: the player's data may still be recoverable by hand.
    std::string target = FreeName(_filePath + ".corrupt-" + std::to_string(Clock::UnixSeconds()));
    std::error_code ec;
    // The main file moves first: if that fails, the side files are still next to it and nothing
    // has changed.
    fs::rename(_filePath, target, ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot move " + _filePath + " aside: " + ec.message());
        return false;
    }
    _movedAside = target;
    Log::Error("PlayerPrefs: damaged preference database moved to " + target);
    // SQLite finds a log by the database's name plus a suffix. Renaming the side files to match
    // keeps commits held only in the log with their data, and out of the fresh database's way.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = _filePath + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
    }
    return true;
}

// A closed store answers false; IsOpen tells that case apart.
bool SqlitePreferenceStore::IsReadOnly() const {
    std::lock_guard lock(_mutex);
    return _db && _readOnly;
}

std::uint64_t SqlitePreferenceStore::LostWrites() const {
    std::lock_guard lock(_mutex);
    return _lostWrites;
}

std::uint64_t SqlitePreferenceStore::SavingFailures() const {
    std::lock_guard lock(_mutex);
    return _savingFailures;
}

void SqlitePreferenceStore::NoteReadOnly(int code) {
    if ((code & 0xFF) != SQLITE_READONLY || _readOnly) return;
    _readOnly = true;
    Log::Error("PlayerPrefs: " + _filePath + " has become read-only; progress will not be saved");
}

void SqlitePreferenceStore::Lost(std::uint64_t writes) {
    _lostWrites += writes;
    if (_lastKept) {
        ++_savingFailures;
        Log::Error("PlayerPrefs: " + _filePath + " cannot be written; what changes now is not saved");
    }
    _lastKept = false;
}

void SqlitePreferenceStore::Kept() {
    if (!_lastKept) Log::Info("PlayerPrefs: " + _filePath + " is written again");
    _lastKept = true;
}

bool SqlitePreferenceStore::Run(const char* sql, const char* what) {
    std::string error;
    int rc = Exec(_db, sql, error);
    if (rc == SQLITE_OK) return true;
    Log::Error(std::string("PlayerPrefs: ") + what + " failed: " + error);
    NoteReadOnly(rc);
    return false;
}

void SqlitePreferenceStore::Apply(sqlite3_stmt* statement, const char* what) {
    // A write of its own is a transaction of its own: it carries the save counter too.
    const bool alone = _transactionDepth == 0;
    if (alone) Begin();
    bool counts = true;
    if (!_inTransaction || _transactionFailed) {
        // Dropped: the store keeps nothing, or the transaction can no longer commit whole.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        _transactionFailed = true;
    } else if (int rc = Step(_db, statement, what); rc != SQLITE_DONE) {
        NoteReadOnly(rc);
        // SQLite may have rolled the transaction back already; nothing more of it is written.
        _transactionFailed = true;
    } else {
        // A key deleted that was not there changed nothing: nothing to keep, nothing to count.
        counts = sqlite3_changes(_db) > 0;
    }
    if (counts) ++_pending;
    if (alone) End(true, false);
}

bool SqlitePreferenceStore::WroteFile() const {
    // Without the log (the browser's SQLite has none) a commit that changed rows wrote the file.
    return !_wal || _wroteLog;
}

int SqlitePreferenceStore::OnWalCommit(void* self, sqlite3* db, const char* name, int pages) {
    static_cast<SqlitePreferenceStore*>(self)->_wroteLog = true;
    // In place of SQLite's own hook, which this one replaces: the log is folded into the main
    // file once it holds a thousand pages.
    if (pages >= 1000) sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqlitePreferenceStore::Begin() {
    if (_transactionDepth++ > 0) return;
    _rollbackOnly = false;
    _transactionFailed = false;
    _pending = 0;
    _inTransaction = _db && !_readOnly && Run("BEGIN IMMEDIATE", "begin");
}

bool SqlitePreferenceStore::End(bool commit, bool durable) {
    if (_transactionDepth == 0) return false;
    if (!commit) _rollbackOnly = true;
    if (--_transactionDepth > 0) return !_rollbackOnly && !_transactionFailed;
    const std::uint64_t pending = std::exchange(_pending, 0);
    bool kept = false;
    _wroteLog = false;
    if (_inTransaction) {
        _inTransaction = false;
        // The counter goes in with the writes it counts, or not at all.
        if (pending > 0 && _countSave && !_rollbackOnly && !_transactionFailed &&
            Step(_db, _countSave, "count") != SQLITE_DONE)
            _transactionFailed = true;
        kept = !_rollbackOnly && !_transactionFailed && Run("COMMIT", "commit");
        if (!kept && !sqlite3_get_autocommit(_db)) Run("ROLLBACK", "rollback");
    }
    if (pending == 0) return kept;
    if (kept) {
        RecordSave();
        Durable::Written();
        // A commit that left the files as they were (a value written again) says nothing of the disk.
        if (WroteFile()) Kept();
        // What a durable save wrote goes into the main file at once: a log damaged later loses
        // only what came after it. Without the log the commit wrote the main file already.
        if (durable && _wal) Run("PRAGMA wal_checkpoint(TRUNCATE)", "checkpoint");
    } else if (_transactionFailed || !_rollbackOnly) {
        // A scope given up on purpose loses nothing the game meant to keep; a failed write or commit does.
        Lost(pending);
    }
    return kept;
}

void SqlitePreferenceStore::BeginTransaction() {
    std::lock_guard lock(_mutex);
    Begin();
}

bool SqlitePreferenceStore::EndTransaction(bool commit) {
    std::lock_guard lock(_mutex);
    return End(commit, true);
}

std::optional<PreferenceValue> SqlitePreferenceStore::Read(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return ReadLocked(key);
}

std::optional<PreferenceValue> SqlitePreferenceStore::ReadLocked(const std::string& key) const {
    if (!_select) return std::nullopt;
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
            default: result = Unknown(_select, sqlite3_column_int(_select, 0)); break;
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
    if (!_upsert) return;
    // The game writes many a value it holds already: that is no save, and takes no disk.
    if (ReadLocked(key) == value) return;
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_int(_upsert, 2, KIND_STRING);
        // Stored as a blob so text with NULs or invalid UTF-8 comes back byte for byte.
        sqlite3_bind_blob(_upsert, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else if (const auto* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(_upsert, 2, KIND_INT);
        sqlite3_bind_int64(_upsert, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(_upsert, 2, KIND_FLOAT);
        sqlite3_bind_double(_upsert, 3, *real);
    } else {
        BindUnknown(_upsert, std::get<UnknownValue>(value));
    }
    Apply(_upsert, "write");
}

// Takes no lock here: Read locks _mutex itself, and locking it twice on one thread would deadlock.
bool SqlitePreferenceStore::HasKey(const std::string& key) const { return Read(key).has_value(); }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    if (!_delete) return;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Apply(_delete, "delete");
}

void SqlitePreferenceStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    if (!_deleteAll) return;
    Apply(_deleteAll, "delete all");
}

void SqlitePreferenceStore::Flush() {
    std::lock_guard lock(_mutex);
    // Inside a transaction the log holds uncommitted pages; the commit's own flush will do.
    if (!_db || _readOnly || _transactionDepth > 0) return;
    // TRUNCATE leaves the log empty, so a copy of the main file alone is a whole backup.
    if (_wal && Run("PRAGMA wal_checkpoint(TRUNCATE)", "checkpoint")) Durable::Written();
}

}  // namespace Engine
