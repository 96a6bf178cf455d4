#include "server/BackendStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace WordgroveServer {

namespace {

constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS sessions(
  sid TEXT PRIMARY KEY, start INTEGER NOT NULL, app_id TEXT NOT NULL, udid TEXT NOT NULL,
  pkg_type TEXT NOT NULL, pkg_version TEXT NOT NULL, info TEXT NOT NULL, received INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  sid TEXT NOT NULL, type TEXT NOT NULL, time INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,
  nth INTEGER NOT NULL, received INTEGER NOT NULL,
  PRIMARY KEY(sid, type, time, uid, name, nth)) WITHOUT ROWID;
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
        sqlite3_bind_text(_s, ++_index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        sqlite3_bind_int64(_s, ++_index, value);
        return *this;
    }
    // True while there is a row. Bound texts must outlive it.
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
        Exec("PRAGMA cache_size=-65536");
        Exec("PRAGMA wal_autocheckpoint=0");
        Exec(SCHEMA);
    } catch (...) {
        sqlite3_close(_db);
        throw;
    }
    _checkpointer = std::thread([this, path] { CheckpointLoop(path); });
}

BackendStore::~BackendStore() {
    {
        std::lock_guard lock(_checkpointMutex);
        _stopping = true;
    }
    _checkpointWake.notify_all();
    _checkpointer.join();
    for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(_db);
}

void BackendStore::CheckpointLoop(std::string path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "wordgrove-server: no checkpoints: %s\n", db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 1000);
    std::unique_lock lock(_checkpointMutex);
    while (!_stopping) {
        _checkpointWake.wait_for(lock, std::chrono::milliseconds(500));
        lock.unlock();
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    sqlite3_close(db);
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
    Job job{&records, &device, now, 0, nullptr, false};
    std::unique_lock queue(_queueMutex);
    _queue.push_back(&job);
    // The first to arrive writes everything queued meanwhile; the others wait for it.
    while (!job.done) {
        if (_writing) {
            _written.wait(queue);
            continue;
        }
        _writing = true;
        std::vector<Job*> group;
        group.swap(_queue);
        queue.unlock();
        Write(group);
        queue.lock();
        for (Job* j : group) j->done = true;
        _writing = false;
        _written.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
    return job.added;
}

void BackendStore::Write(const std::vector<Job*>& jobs) {
    std::lock_guard lock(_mutex);
    try {
        Sql("BEGIN IMMEDIATE").Step();
    } catch (...) {
        for (Job* job : jobs) job->error = std::current_exception();
        return;
    }
    try {
        for (Job* job : jobs) job->added = Insert(*job->records, *job->device, job->now);
        Sql("COMMIT").Step();
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        for (Job* job : jobs) {
            job->added = 0;
            job->error = std::current_exception();
        }
    }
}

int BackendStore::Insert(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now) {
    int added = 0;
    for (const Record& r : records) {
        Sql("INSERT OR IGNORE INTO records(type, sid, time, uid, name, nth, received) VALUES(?, ?, ?, ?, ?, ?, ?)")
            .Bind(r.type).Bind(r.sid).Bind(r.time).Bind(r.uid).Bind(r.name).Bind(r.nth).Bind(now)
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
    return added;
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
