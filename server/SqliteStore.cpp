#include "server/SqliteStore.h"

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
  message TEXT NOT NULL, time INTEGER NOT NULL, key TEXT);
CREATE TABLE IF NOT EXISTS answers(
  id INTEGER PRIMARY KEY, udid TEXT NOT NULL, text TEXT NOT NULL, time INTEGER NOT NULL,
  read INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS feedback_udid ON feedback(udid);
CREATE INDEX IF NOT EXISTS answers_udid ON answers(udid, read);
)";

}  // namespace

// A prepared statement in use: values bound by position, reset on the way out.
class SqliteStore::Statement {
public:
    Statement(SqliteStore& store, sqlite3_stmt* statement) : _store(store), _s(statement) {}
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
    Statement& BindNull() {
        sqlite3_bind_null(_s, ++_index);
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
    SqliteStore& _store;
    sqlite3_stmt* _s;
    int _index = 0;
};

SqliteStore::SqliteStore(const std::string& dataDir, int walLimitFrames) : _walLimitFrames(walLimitFrames) {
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
        Exec(SCHEMA);
        Migrate();
    } catch (...) {
        sqlite3_close(_db);
        throw;
    }
    // Replaces SQLite's own automatic checkpoint, which would copy the whole log inside a commit.
    sqlite3_wal_hook(
        _db,
        [](void* self, sqlite3*, const char*, int frames) {
            auto* store = static_cast<SqliteStore*>(self);
            if (frames >= store->_walLimitFrames) store->FoldLog(frames);
            return SQLITE_OK;
        },
        this);
    _checkpointer = std::thread([this, path] { CheckpointLoop(path); });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(_checkpointMutex);
        _stopping = true;
    }
    _checkpointWake.notify_all();
    _checkpointer.join();
    for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(_db);
}

// Databases made before feedback had its key.
void SqliteStore::Migrate() {
    bool hasKey = false;
    {
        auto s = Sql("SELECT name FROM pragma_table_info('feedback')");
        while (s.Step()) hasKey = hasKey || s.Text(0) == "key";
    }
    if (!hasKey) Exec("ALTER TABLE feedback ADD COLUMN key TEXT");
    Exec("CREATE UNIQUE INDEX IF NOT EXISTS feedback_key ON feedback(udid, key)");
}

// On the writer's connection right after a commit, so no writer of this process is in the way;
// the log is copied, synced and cut to nothing. Another process reading an old snapshot makes it
// wait a little, then give up until the next commit.
void SqliteStore::FoldLog(int frames) {
    // While the background copies, the writer goes on; past twice the limit it waits for the copy.
    std::unique_lock passive(_foldMutex, std::defer_lock);
    if (frames >= 2 * _walLimitFrames) passive.lock();
    else if (!passive.try_lock()) return;
    sqlite3_busy_timeout(_db, 100);
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(_db, 5000);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) std::fprintf(stderr, "wordgrove-server: checkpoint: %s\n", sqlite3_errmsg(_db));
}

void SqliteStore::CheckpointLoop(std::string path) {
    sqlite3* db = nullptr;
    // A checkpoint only works on a connection that has read the database: until then it does not know the log.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "wordgrove-server: no background checkpoints: %s\n", db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return;
    }
    std::unique_lock lock(_checkpointMutex);
    while (!_stopping) {
        _checkpointWake.wait_for(lock, std::chrono::milliseconds(20));
        lock.unlock();
        {
            std::lock_guard passive(_foldMutex);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        lock.lock();
    }
    sqlite3_close(db);
}

void SqliteStore::Fail(const std::string& what) {
    throw std::runtime_error("database: " + what + ": " + sqlite3_errmsg(_db));
}

void SqliteStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error(std::string("database: ") + message);
    }
}

SqliteStore::Statement SqliteStore::Sql(const char* sql) {
    auto it = _statements.find(sql);
    if (it == _statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) Fail(sql);
        it = _statements.emplace(sql, statement).first;
    }
    return Statement(*this, it->second);
}

int SqliteStore::StoreReport(const std::vector<Record>& records, const std::optional<Device>& device,
                              std::int64_t now) {
    Job job;
    job.records = &records;
    job.device = &device;
    job.now = now;
    Commit(job);
    return job.added;
}

void SqliteStore::StoreAlive(const std::string& sid, std::int64_t now) {
    Job job;
    job.alive = &sid;
    job.now = now;
    Commit(job);
}

void SqliteStore::Commit(Job& job) {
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
}

void SqliteStore::Write(const std::vector<Job*>& jobs) {
    std::lock_guard lock(_mutex);
    try {
        Sql("BEGIN IMMEDIATE").Step();
    } catch (...) {
        for (Job* job : jobs) job->error = std::current_exception();
        return;
    }
    try {
        for (Job* job : jobs) {
            if (job->alive) {
                Sql("INSERT INTO alive(sid, count, last) VALUES(?, 1, ?) "
                    "ON CONFLICT(sid) DO UPDATE SET count = count + 1, last = excluded.last")
                    .Bind(*job->alive).Bind(job->now)
                    .Step();
            } else {
                job->added = Insert(*job->records, *job->device, job->now);
            }
        }
        Sql("COMMIT").Step();
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        for (Job* job : jobs) {
            job->added = 0;
            job->error = std::current_exception();
        }
    }
}

int SqliteStore::Insert(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now) {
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

bool SqliteStore::HasUnreadAnswer(const std::string& udid) {
    std::lock_guard lock(_mutex);
    auto s = Sql("SELECT EXISTS(SELECT 1 FROM answers WHERE udid = ? AND read = 0)");
    return s.Bind(udid).Step() && s.Int(0) != 0;
}

bool SqliteStore::AddFeedback(const Feedback& f, std::int64_t now) {
    std::lock_guard lock(_mutex);
    auto s = Sql("INSERT OR IGNORE INTO feedback(app_id, udid, uid, message, time, key) VALUES(?, ?, ?, ?, ?, ?)");
    s.Bind(f.appId).Bind(f.udid).Bind(f.uid).Bind(f.message).Bind(now);
    if (f.key.empty()) s.BindNull();
    else s.Bind(f.key);
    s.Step();
    return sqlite3_changes(_db) > 0;
}

void SqliteStore::AddAnswer(const std::string& udid, const std::string& text, std::int64_t now) {
    std::lock_guard lock(_mutex);
    Sql("INSERT INTO answers(udid, text, time) VALUES(?, ?, ?)").Bind(udid).Bind(text).Bind(now).Step();
}

std::vector<SqliteStore::Entry> SqliteStore::ReadFeedback(const std::string& udid) {
    std::lock_guard lock(_mutex);
    std::vector<Entry> entries;
    auto s = Sql("SELECT 1, message, time, id, 0 FROM feedback WHERE udid = ? "
                 "UNION ALL SELECT 0, text, time, id, read = 0 FROM answers WHERE udid = ? ORDER BY 3, 1 DESC, 4");
    s.Bind(udid).Bind(udid);
    while (s.Step()) entries.push_back({s.Int(0) != 0, s.Text(1), s.Int(2), s.Int(3), s.Int(4) != 0});
    return entries;
}

void SqliteStore::MarkAnswersRead(const std::string& udid, std::int64_t upToId) {
    std::lock_guard lock(_mutex);
    Sql("UPDATE answers SET read = 1 WHERE udid = ? AND id <= ? AND read = 0").Bind(udid).Bind(upToId).Step();
}

SqliteStore::Stats SqliteStore::GetStats() {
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
    while (s.Step()) stats.SetRecords(s.Text(0), s.Int(1));
    return stats;
}

}  // namespace WordgroveServer
