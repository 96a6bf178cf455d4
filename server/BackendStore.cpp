#include "server/BackendStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

namespace WordgroveServer {

namespace {

constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS sessions(
  sid TEXT PRIMARY KEY, start INTEGER NOT NULL, app_id TEXT NOT NULL, udid TEXT NOT NULL,
  pkg_type TEXT NOT NULL, pkg_version TEXT NOT NULL, info TEXT NOT NULL, received INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  id INTEGER PRIMARY KEY, type TEXT NOT NULL, sid TEXT NOT NULL, time INTEGER NOT NULL,
  uid TEXT NOT NULL, name TEXT NOT NULL, received INTEGER NOT NULL,
  UNIQUE(sid, type, time, uid, name));
CREATE TABLE IF NOT EXISTS alive(sid TEXT PRIMARY KEY, count INTEGER NOT NULL, last INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS feedback(
  id INTEGER PRIMARY KEY, app_id TEXT NOT NULL, udid TEXT NOT NULL, uid TEXT NOT NULL,
  message TEXT NOT NULL, time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS answers(
  id INTEGER PRIMARY KEY, udid TEXT NOT NULL, text TEXT NOT NULL, time INTEGER NOT NULL,
  read INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS feedback_udid ON feedback(udid);
CREATE INDEX IF NOT EXISTS answers_udid ON answers(udid, read);
)";

}  // namespace

// A prepared statement in use: values bound by position, reset on the way out.
class BackendStore::Statement {
public:
    Statement(BackendStore& store, sqlite3_stmt* statement) : _store(store), _s(statement) {}
    ~Statement() {
        sqlite3_reset(_s);
        sqlite3_clear_bindings(_s);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(const std::string& text) {
        sqlite3_bind_text(_s, ++_index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        sqlite3_bind_int64(_s, ++_index, value);
        return *this;
    }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(_s);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) _store.Fail(sqlite3_sql(_s));
        return false;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_s, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_s, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_s, column))) : std::string();
    }

private:
    BackendStore& _store;
    sqlite3_stmt* _s;
    int _index = 0;
};

BackendStore::BackendStore(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) throw std::runtime_error("cannot make the data folder " + dataDir + ": " + ec.message());
    std::string path = (std::filesystem::path(dataDir) / FILE_NAME).string();
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string error = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("cannot open " + path + ": " + error);
    }
    try {
        sqlite3_busy_timeout(_db, 5000);
        Exec("PRAGMA journal_mode=WAL");
        // With WAL, NORMAL survives a killed process; only a power cut may lose the last commits.
        Exec("PRAGMA synchronous=NORMAL");
        Exec(SCHEMA);
    } catch (...) {
        sqlite3_close(_db);
        throw;
    }
}

BackendStore::~BackendStore() {
    for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_close(_db);
}

void BackendStore::Fail(const std::string& what) {
    throw std::runtime_error("database: " + what + ": " + sqlite3_errmsg(_db));
}

void BackendStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error(std::string("database: ") + message);
    }
}

BackendStore::Statement BackendStore::Sql(const char* sql) {
    auto it = _statements.find(sql);
    if (it == _statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) Fail(sql);
        it = _statements.emplace(sql, statement).first;
    }
    return Statement(*this, it->second);
}

int BackendStore::StoreReport(const std::vector<Record>& records, const std::optional<Device>& device,
                              std::int64_t now) {
    std::lock_guard lock(_mutex);
    Sql("BEGIN IMMEDIATE").Step();
    try {
        int added = 0;
        for (const Record& r : records) {
            Sql("INSERT OR IGNORE INTO records(type, sid, time, uid, name, received) VALUES(?, ?, ?, ?, ?, ?)")
                .Bind(r.type).Bind(r.sid).Bind(r.time).Bind(r.uid).Bind(r.name).Bind(now)
                .Step();
            added += sqlite3_changes(_db);
            if (r.type != "open") continue;
            Device d = device.value_or(Device{});
            Sql("INSERT OR IGNORE INTO sessions(sid, start, app_id, udid, pkg_type, pkg_version, info, received) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                .Bind(r.sid).Bind(r.time).Bind(d.appId).Bind(d.udid).Bind(d.pkgType).Bind(d.pkgVersion)
                .Bind(d.info.empty() ? std::string("{}") : d.info).Bind(now)
                .Step();
        }
        Sql("COMMIT").Step();
        return added;
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void BackendStore::StoreAlive(const std::string& sid, std::int64_t now) {
    std::lock_guard lock(_mutex);
    Sql("INSERT INTO alive(sid, count, last) VALUES(?, 1, ?) "
        "ON CONFLICT(sid) DO UPDATE SET count = count + 1, last = excluded.last")
        .Bind(sid).Bind(now)
        .Step();
}

bool BackendStore::HasUnreadAnswer(const std::string& udid) {
    std::lock_guard lock(_mutex);
    auto s = Sql("SELECT EXISTS(SELECT 1 FROM answers WHERE udid = ? AND read = 0)");
    return s.Bind(udid).Step() && s.Int(0) != 0;
}

void BackendStore::AddFeedback(const std::string& appId, const std::string& udid, const std::string& uid,
                               const std::string& message, std::int64_t now) {
    std::lock_guard lock(_mutex);
    Sql("INSERT INTO feedback(app_id, udid, uid, message, time) VALUES(?, ?, ?, ?, ?)")
        .Bind(appId).Bind(udid).Bind(uid).Bind(message).Bind(now)
        .Step();
}

void BackendStore::AddAnswer(const std::string& udid, const std::string& text, std::int64_t now) {
    std::lock_guard lock(_mutex);
    Sql("INSERT INTO answers(udid, text, time) VALUES(?, ?, ?)").Bind(udid).Bind(text).Bind(now).Step();
}

std::vector<BackendStore::Entry> BackendStore::OpenFeedback(const std::string& udid) {
    std::lock_guard lock(_mutex);
    std::vector<Entry> entries;
    {
        auto s = Sql("SELECT 1, message, time, id FROM feedback WHERE udid = ? "
                     "UNION ALL SELECT 0, text, time, id FROM answers WHERE udid = ? ORDER BY 3, 1 DESC, 4");
        s.Bind(udid).Bind(udid);
        while (s.Step()) entries.push_back({s.Int(0) != 0, s.Text(1), s.Int(2)});
    }
    Sql("UPDATE answers SET read = 1 WHERE udid = ? AND read = 0").Bind(udid).Step();
    return entries;
}

BackendStore::Stats BackendStore::GetStats() {
    std::lock_guard lock(_mutex);
    Stats stats;
    auto count = [this](const char* sql) {
        auto s = Sql(sql);
        return s.Step() ? s.Int(0) : 0;
    };
    stats.sessions = count("SELECT COUNT(*) FROM sessions");
    stats.alive = count("SELECT COALESCE(SUM(count), 0) FROM alive");
    stats.feedback = count("SELECT COUNT(*) FROM feedback");
    auto s = Sql("SELECT type, COUNT(*) FROM records GROUP BY type");
    while (s.Step()) {
        std::string type = s.Text(0);
        std::int64_t n = s.Int(1);
        if (type == "open") stats.open = n;
        else if (type == "close") stats.close = n;
        else if (type == "login") stats.login = n;
        else if (type == "valid") stats.valid = n;
    }
    return stats;
}

}  // namespace WordgroveServer
