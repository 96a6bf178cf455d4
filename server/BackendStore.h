#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace WordgroveServer {

// What the backend keeps, in one SQLite database (WAL) in the data folder. Safe to
// share between request threads; every statement is prepared with bound values.
class BackendStore {
public:
    static constexpr const char* FILE_NAME = "backend.db";

    struct Record {
        std::string type;  // "open", "close", "login" or "valid"
        std::string sid;
        std::int64_t time = 0;
        std::string uid;
        std::string name;
        // Among records alike in every member above, which one this is in its report (0 first).
        std::int64_t nth = 0;
    };
    struct Device {
        std::string appId, pkgType, pkgVersion, udid, info;
    };
    struct Stats {
        std::int64_t sessions = 0, open = 0, close = 0, login = 0, valid = 0, alive = 0, feedback = 0;
    };
    struct Entry {
        bool fromPlayer = true;  // false: the maker's answer
        std::string text;
        std::int64_t time = 0;
    };

    // Makes the folder and the database when they are missing; throws std::runtime_error when it cannot.
    explicit BackendStore(const std::string& dataDir);
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // Reports arriving together share one transaction. A record already stored (the same members and the same place among
    // its look-alikes) is not stored again, so a batch re-sent after a lost answer, which
    // the client sends again whole and in order, counts once. Returns how many were new.
    int StoreReport(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now);
    void StoreAlive(const std::string& sid, std::int64_t now);
    bool HasUnreadAnswer(const std::string& udid);
    void AddFeedback(const std::string& appId, const std::string& udid, const std::string& uid,
                     const std::string& message, std::int64_t now);
    void AddAnswer(const std::string& udid, const std::string& text, std::int64_t now);
    // The device's messages and answers, oldest first; its answers count as read from now on.
    std::vector<Entry> OpenFeedback(const std::string& udid);
    Stats GetStats();

private:
    class Statement;
    struct Job {
        const std::vector<Record>* records;
        const std::optional<Device>* device;
        std::int64_t now;
        int added = 0;
        std::exception_ptr error;
        bool done = false;
    };
    void Write(const std::vector<Job*>& jobs);
    int Insert(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now);
    void CheckpointLoop(std::string path);
    void Exec(const char* sql);
    // Prepared once per statement text (a literal, known by its address) and kept; callers hold the mutex.
    Statement Sql(const char* sql);
    [[noreturn]] void Fail(const std::string& what);

    std::mutex _mutex;  // the connection
    sqlite3* _db = nullptr;
    std::map<const char*, sqlite3_stmt*> _statements;

    std::mutex _queueMutex;  // reports waiting for a writer, and whether one is writing
    std::condition_variable _written;
    std::vector<Job*> _queue;
    bool _writing = false;

    // Checkpoints run on their own connection, so a writer never waits for one.
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake;
    bool _stopping = false;
    std::thread _checkpointer;
};

}  // namespace WordgroveServer
