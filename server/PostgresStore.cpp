#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace WordgroveServer {

namespace {

// Taken by whoever changes the tables' shape, so servers starting together do it one at a time.
constexpr const char* SCHEMA_LOCK = "SELECT pg_advisory_xact_lock(6021001)";

constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS sessions(
  sid TEXT PRIMARY KEY, start BIGINT NOT NULL, app_id TEXT NOT NULL, udid TEXT NOT NULL,
  pkg_type TEXT NOT NULL, pkg_version TEXT NOT NULL, info TEXT NOT NULL, received BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  sid TEXT NOT NULL, type TEXT NOT NULL, time BIGINT NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,
  nth BIGINT NOT NULL, received BIGINT NOT NULL,
  PRIMARY KEY(sid, type, time, uid, name, nth)) PARTITION BY RANGE (time);
CREATE TABLE IF NOT EXISTS records_default PARTITION OF records DEFAULT;
CREATE TABLE IF NOT EXISTS alive(sid TEXT PRIMARY KEY, count BIGINT NOT NULL, last BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS feedback(
  id BIGSERIAL PRIMARY KEY, app_id TEXT NOT NULL, udid TEXT NOT NULL, uid TEXT NOT NULL,
  message TEXT NOT NULL, time BIGINT NOT NULL, key TEXT);
CREATE TABLE IF NOT EXISTS answers(
  id BIGSERIAL PRIMARY KEY, udid TEXT NOT NULL, text TEXT NOT NULL, time BIGINT NOT NULL,
  read BOOLEAN NOT NULL DEFAULT false);
CREATE INDEX IF NOT EXISTS feedback_udid ON feedback(udid);
CREATE UNIQUE INDEX IF NOT EXISTS feedback_key ON feedback(udid, key);
CREATE INDEX IF NOT EXISTS answers_udid ON answers(udid, read);
)";

// A whole report in one statement, so it is stored all or not at all: the sessions its "open"
// records start, then the records, each kept once by its key.
constexpr const char* REPORT = R"(
WITH opened AS (
  INSERT INTO sessions(sid, start, app_id, udid, pkg_type, pkg_version, info, received)
  SELECT o.sid, o.start, $8, $9, $10, $11, $12, $7 FROM unnest($13::text[], $14::bigint[]) AS o(sid, start)
  ON CONFLICT (sid) DO NOTHING)
INSERT INTO records(sid, type, time, uid, name, nth, received)
SELECT r.sid, r.type, r.time, r.uid, r.name, r.nth, $7
FROM unnest($1::text[], $2::text[], $3::bigint[], $4::text[], $5::text[], $6::bigint[]) AS r(sid, type, time, uid, name, nth)
ON CONFLICT DO NOTHING)";

struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// A failed statement; `retry` when the database was away rather than the statement wrong.
class PgError : public std::runtime_error {
public:
    PgError(const std::string& what, bool retry) : std::runtime_error(what), retry(retry) {}
    bool retry;
};

bool Transient(const std::string& state) {
    // Connection faults, the server shutting down or starting, too many clients, and the
    // conflicts PostgreSQL resolves by cancelling one side.
    return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03" || state == "53300" ||
           state == "40001" || state == "40P01";
}

// A PostgreSQL array literal of texts: every element quoted, backslash and quote escaped.
std::string TextArray(const std::vector<const std::string*>& items) {
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char c : *items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

std::string NumberArray(const std::vector<std::int64_t>& items) {
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + std::to_string(items[i]);
    return out + "}";
}

std::int64_t MonthIndex(std::int64_t time) {
    std::time_t t = static_cast<std::time_t>(time);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return (utc.tm_year + 1900) * std::int64_t{12} + utc.tm_mon;
}

std::int64_t MonthStart(std::int64_t index) {
    std::tm utc{};
    utc.tm_year = static_cast<int>(index / 12 - 1900);
    utc.tm_mon = static_cast<int>(index % 12);
    utc.tm_mday = 1;
    return static_cast<std::int64_t>(timegm(&utc));
}

}  // namespace

class PostgresStore::Connection {
public:
    explicit Connection(const std::string& conninfo) {
        // The caller's string comes last, so what it says wins over these defaults.
        const char* keys[] = {"application_name", "connect_timeout", "dbname", nullptr};
        const char* values[] = {"wordgrove-server", "3", conninfo.c_str(), nullptr};
        _c = PQconnectdbParams(keys, values, 1);
        if (PQstatus(_c) != CONNECTION_OK) {
            std::string error = _c ? PQerrorMessage(_c) : "out of memory";
            PQfinish(_c);
            while (!error.empty() && error.back() == '\n') error.pop_back();
            throw PgError("cannot connect: " + error, true);
        }
        PQsetNoticeProcessor(_c, [](void*, const char*) {}, nullptr);
    }
    ~Connection() { PQfinish(_c); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Fit to lend again: connected and outside any transaction.
    bool Reusable() {
        if (PQstatus(_c) != CONNECTION_OK) return false;
        if (PQtransactionStatus(_c) != PQTRANS_IDLE) Result(PQexec(_c, "ROLLBACK"));
        return PQstatus(_c) == CONNECTION_OK && PQtransactionStatus(_c) == PQTRANS_IDLE;
    }

    // A statement with values (nullptr: NULL), prepared on this connection at its first use.
    Result Exec(const char* sql, const std::vector<const char*>& values = {}) {
        auto it = _prepared.find(sql);
        if (it == _prepared.end()) {
            std::string name = "w" + std::to_string(_prepared.size());
            Check(Result(PQprepare(_c, name.c_str(), sql, static_cast<int>(values.size()), nullptr)), sql);
            it = _prepared.emplace(sql, name).first;
        }
        return Check(Result(PQexecPrepared(_c, it->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                           nullptr, 0)),
                     sql);
    }
    // Statements without values, several at once.
    Result Script(const std::string& sql) { return Check(Result(PQexec(_c, sql.c_str())), sql.c_str()); }

private:
    Result Check(Result result, const char* sql) {
        ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        std::string error = PQerrorMessage(_c);
        while (!error.empty() && error.back() == '\n') error.pop_back();
        std::string first(sql, std::find(sql, sql + std::min<std::size_t>(std::char_traits<char>::length(sql), 60), '\n'));
        throw PgError(error + " (in: " + first + ")", PQstatus(_c) != CONNECTION_OK || (state && Transient(state)));
    }

    PGconn* _c = nullptr;
    std::map<const char*, std::string> _prepared;
};

template <class Work>
auto PostgresStore::Run(const char* what, Work&& work) {
    auto deadline = std::chrono::steady_clock::now() + RETRY_FOR;
    auto pause = std::chrono::milliseconds(50);
    for (;;) {
        std::unique_ptr<Connection> connection;
        try {
            connection = Take();
            if constexpr (std::is_void_v<decltype(work(*connection))>) {
                work(*connection);
                Give(std::move(connection));
                return;
            } else {
                auto result = work(*connection);
                Give(std::move(connection));
                return result;
            }
        } catch (const PgError& error) {
            if (connection) Give(std::move(connection));
            if (!error.retry || std::chrono::steady_clock::now() + pause > deadline)
                throw std::runtime_error(std::string("database: ") + what + ": " + error.what());
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(500));
        } catch (...) {
            if (connection) Give(std::move(connection));
            throw;
        }
    }
}

std::unique_ptr<PostgresStore::Connection> PostgresStore::Take() {
    std::unique_lock lock(_poolMutex);
    bool free = _poolFree.wait_for(lock, RETRY_FOR, [this] {
        return !_idle.empty() || static_cast<int>(_idle.size()) + _out < _capacity;
    });
    if (!free) throw PgError("every connection is busy", false);
    ++_out;
    if (!_idle.empty()) {
        auto connection = std::move(_idle.back());
        _idle.pop_back();
        return connection;
    }
    lock.unlock();
    try {
        return std::make_unique<Connection>(_conninfo);
    } catch (...) {
        lock.lock();
        --_out;
        _poolFree.notify_one();
        throw;
    }
}

void PostgresStore::Give(std::unique_ptr<Connection> connection) {
    // A broken one is closed; the next Take makes a new one.
    if (!connection->Reusable()) connection.reset();
    std::lock_guard lock(_poolMutex);
    --_out;
    if (connection) _idle.push_back(std::move(connection));
    _poolFree.notify_one();
}

PostgresStore::PostgresStore(const std::string& conninfo, int connections)
    : _conninfo(conninfo), _capacity(std::max(1, connections)) {
    Run("making the tables", [this](Connection& c) { MakeSchema(c); });
    Run("reading the partitions", [this](Connection& c) {
        auto result = c.Exec("SELECT c.relname FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid "
                             "WHERE i.inhparent = 'records'::regclass");
        std::lock_guard lock(_monthsMutex);
        for (int row = 0; row < PQntuples(result.get()); ++row) _months.insert(PQgetvalue(result.get(), row, 0));
    });
}

PostgresStore::~PostgresStore() = default;

void PostgresStore::MakeSchema(Connection& connection) {
    connection.Script(std::string("BEGIN;") + SCHEMA_LOCK + ";" + SCHEMA + "COMMIT;");
}

std::string PostgresStore::PartitionOf(std::int64_t time, std::int64_t now) {
    std::int64_t month = MonthIndex(time), current = MonthIndex(now);
    if (month < current - MONTHS_BEHIND || month > current + MONTHS_AHEAD) return "records_default";
    char name[32];
    std::snprintf(name, sizeof name, "records_%04lld%02lld", static_cast<long long>(month / 12),
                  static_cast<long long>(month % 12 + 1));
    return name;
}

// Makes the month partitions these records need. Records of that month that went to the
// default partition before it existed move into it, in the same transaction.
void PostgresStore::KeepPartitions(const std::vector<Record>& records, std::int64_t now) {
    std::map<std::string, std::int64_t> missing;  // name, month index
    {
        std::lock_guard lock(_monthsMutex);
        for (const Record& r : records) {
            std::string name = PartitionOf(r.time, now);
            if (name != "records_default" && !_months.count(name)) missing.emplace(name, MonthIndex(r.time));
        }
    }
    for (const auto& [name, month] : missing) {
        std::string from = std::to_string(MonthStart(month)), to = std::to_string(MonthStart(month + 1));
        Run("making a partition", [&, name = name](Connection& c) {
            c.Script(std::string("BEGIN;") + SCHEMA_LOCK);
            auto exists = c.Exec("SELECT to_regclass($1) IS NOT NULL", {name.c_str()});
            if (std::string(PQgetvalue(exists.get(), 0, 0)) != "t") {
                // Names and bounds are made here from numbers alone.
                c.Script("LOCK TABLE records_default IN ACCESS EXCLUSIVE MODE;"
                         "CREATE TABLE " + name + " (LIKE records INCLUDING DEFAULTS INCLUDING CONSTRAINTS);"
                         "WITH moved AS (DELETE FROM records_default WHERE time >= " + from + " AND time < " + to +
                         " RETURNING *) INSERT INTO " + name + " SELECT * FROM moved;"
                         "ALTER TABLE records ATTACH PARTITION " + name + " FOR VALUES FROM (" + from + ") TO (" + to + ");");
            }
            c.Script("COMMIT");
        });
        std::lock_guard lock(_monthsMutex);
        _months.insert(name);
    }
}

int PostgresStore::StoreReport(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now) {
    if (records.empty()) return 0;
    KeepPartitions(records, now);
    // In key order, so two servers storing the same records wait for each other instead of deadlocking.
    std::vector<const Record*> sorted;
    for (const Record& r : records) sorted.push_back(&r);
    auto key = [](const Record* r) { return std::tie(r->sid, r->type, r->time, r->uid, r->name, r->nth); };
    std::sort(sorted.begin(), sorted.end(), [&](const Record* a, const Record* b) { return key(a) < key(b); });
    std::vector<const std::string*> sids, types, uids, names, openSids;
    std::vector<std::int64_t> times, nths, openTimes;
    for (const Record* r : sorted) {
        sids.push_back(&r->sid);
        types.push_back(&r->type);
        times.push_back(r->time);
        uids.push_back(&r->uid);
        names.push_back(&r->name);
        nths.push_back(r->nth);
        if (r->type == "open" && (openSids.empty() || *openSids.back() != r->sid)) {
            openSids.push_back(&r->sid);
            openTimes.push_back(r->time);
        }
    }
    Device d = device.value_or(Device{});
    if (d.info.empty()) d.info = "{}";
    std::string received = std::to_string(now);
    std::string arrays[] = {TextArray(sids),  TextArray(types),  NumberArray(times),    TextArray(uids),
                            TextArray(names), NumberArray(nths), TextArray(openSids), NumberArray(openTimes)};
    std::vector<const char*> values{arrays[0].c_str(), arrays[1].c_str(), arrays[2].c_str(), arrays[3].c_str(),
                                    arrays[4].c_str(), arrays[5].c_str(), received.c_str(),  d.appId.c_str(),
                                    d.udid.c_str(),    d.pkgType.c_str(), d.pkgVersion.c_str(), d.info.c_str(),
                                    arrays[6].c_str(), arrays[7].c_str()};
    return Run("storing a report", [&](Connection& c) {
        auto result = c.Exec(REPORT, values);
        return std::atoi(PQcmdTuples(result.get()));
    });
}

void PostgresStore::StoreAlive(const std::string& sid, std::int64_t now) {
    std::string time = std::to_string(now);
    Run("storing a heartbeat", [&](Connection& c) {
        c.Exec("INSERT INTO alive(sid, count, last) VALUES($1, 1, $2) "
               "ON CONFLICT (sid) DO UPDATE SET count = alive.count + 1, last = excluded.last",
               {sid.c_str(), time.c_str()});
    });
}

bool PostgresStore::HasUnreadAnswer(const std::string& udid) {
    return Run("reading answers", [&](Connection& c) {
        auto result = c.Exec("SELECT EXISTS(SELECT 1 FROM answers WHERE udid = $1 AND NOT read)", {udid.c_str()});
        return std::string(PQgetvalue(result.get(), 0, 0)) == "t";
    });
}

bool PostgresStore::AddFeedback(const Feedback& f, std::int64_t now) {
    std::string time = std::to_string(now);
    return Run("storing feedback", [&](Connection& c) {
        auto result = c.Exec("INSERT INTO feedback(app_id, udid, uid, message, time, key) VALUES($1, $2, $3, $4, $5, $6) "
                             "ON CONFLICT DO NOTHING",
                             {f.appId.c_str(), f.udid.c_str(), f.uid.c_str(), f.message.c_str(), time.c_str(),
                              f.key.empty() ? nullptr : f.key.c_str()});
        return std::atoi(PQcmdTuples(result.get())) > 0;
    });
}

void PostgresStore::AddAnswer(const std::string& udid, const std::string& text, std::int64_t now) {
    std::string time = std::to_string(now);
    Run("storing an answer", [&](Connection& c) {
        c.Exec("INSERT INTO answers(udid, text, time) VALUES($1, $2, $3)", {udid.c_str(), text.c_str(), time.c_str()});
    });
}

std::vector<BackendStore::Entry> PostgresStore::ReadFeedback(const std::string& udid) {
    return Run("reading feedback", [&](Connection& c) {
        auto result = c.Exec("SELECT 1 AS player, message, time, id, 0 FROM feedback WHERE udid = $1 "
                             "UNION ALL SELECT 0, text, time, id, CASE WHEN read THEN 0 ELSE 1 END FROM answers "
                             "WHERE udid = $1 ORDER BY 3, 1 DESC, 4",
                             {udid.c_str()});
        std::vector<Entry> entries;
        PGresult* r = result.get();
        for (int row = 0; row < PQntuples(r); ++row) {
            entries.push_back({std::string(PQgetvalue(r, row, 0)) == "1", PQgetvalue(r, row, 1),
                               std::atoll(PQgetvalue(r, row, 2)), std::atoll(PQgetvalue(r, row, 3)),
                               std::string(PQgetvalue(r, row, 4)) == "1"});
        }
        return entries;
    });
}

void PostgresStore::MarkAnswersRead(const std::string& udid, std::int64_t upToId) {
    std::string id = std::to_string(upToId);
    Run("marking answers read", [&](Connection& c) {
        c.Exec("UPDATE answers SET read = true WHERE udid = $1 AND id <= $2 AND NOT read", {udid.c_str(), id.c_str()});
    });
}

BackendStore::Stats PostgresStore::GetStats() {
    return Run("counting", [&](Connection& c) {
        Stats stats;
        auto result = c.Exec("SELECT (SELECT count(*) FROM sessions), (SELECT COALESCE(sum(count), 0) FROM alive), "
                             "(SELECT count(*) FROM feedback)");
        stats.sessions = std::atoll(PQgetvalue(result.get(), 0, 0));
        stats.alive = std::atoll(PQgetvalue(result.get(), 0, 1));
        stats.feedback = std::atoll(PQgetvalue(result.get(), 0, 2));
        auto types = c.Exec("SELECT type, count(*) FROM records GROUP BY type");
        for (int row = 0; row < PQntuples(types.get()); ++row)
            stats.SetRecords(PQgetvalue(types.get(), row, 0), std::atoll(PQgetvalue(types.get(), row, 1)));
        return stats;
    });
}

}  // namespace WordgroveServer
