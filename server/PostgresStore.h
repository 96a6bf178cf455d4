#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "server/BackendStore.h"

namespace WordgroveServer {

// The store in a PostgreSQL database that several servers share: each server keeps nothing of
// its own but a pool of connections. `records` is split into one partition a month of the
// records' own time (records_YYYYMM, made as records of that month arrive, and records_default
// for times far off), so old data goes by detaching a partition. A report is one statement.
// A lost connection or a restarting database is waited for, a few seconds, then reported as an
// error; what was acknowledged is committed, and what was not is sent again and kept once.
class PostgresStore : public BackendStore {
public:
    static constexpr int DEFAULT_CONNECTIONS = 16;
    // Months of record time around now that get a partition of their own.
    static constexpr int MONTHS_BEHIND = 24;
    static constexpr int MONTHS_AHEAD = 2;
    static constexpr auto RETRY_FOR = std::chrono::seconds(5);

    // conninfo: a libpq connection string or URI. Makes the tables when they are missing; throws
    // std::runtime_error when the database cannot be reached.
    explicit PostgresStore(const std::string& conninfo, int connections = DEFAULT_CONNECTIONS);
    ~PostgresStore() override;

    int StoreReport(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now) override;
    void StoreAlive(const std::string& sid, std::int64_t now) override;
    bool HasUnreadAnswer(const std::string& udid) override;
    bool AddFeedback(const Feedback& feedback, std::int64_t now) override;
    void AddAnswer(const std::string& udid, const std::string& text, std::int64_t now) override;
    std::vector<Entry> ReadFeedback(const std::string& udid) override;
    void MarkAnswersRead(const std::string& udid, std::int64_t upToId) override;
    Stats GetStats() override;

    // The partition a record of that time goes to ("records_202612", or "records_default").
    static std::string PartitionOf(std::int64_t time, std::int64_t now);

private:
    class Connection;
    // Runs `work` on a pooled connection, again on a fresh one when the database was away.
    template <class Work>
    auto Run(const char* what, Work&& work);
    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> connection);
    void MakeSchema(Connection& connection);
    void KeepPartitions(const std::vector<Record>& records, std::int64_t now);

    std::string _conninfo;
    int _capacity;
    std::mutex _poolMutex;
    std::condition_variable _poolFree;
    std::vector<std::unique_ptr<Connection>> _idle;
    int _out = 0;  // connections lent or being made

    std::mutex _monthsMutex;
    std::set<std::string> _months;  // partitions known to exist
};

}  // namespace WordgroveServer
