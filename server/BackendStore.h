#pragma once

#include <cstdint>
#include <map>
#include <mutex>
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

    // One transaction. A record already stored (the same type, session, time, user and
    // name) is not stored again, so a batch re-sent after a lost answer counts once.
    // Returns how many were new.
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
    void Exec(const char* sql);
    // Prepared once per text and kept; callers hold the mutex.
    Statement Sql(const char* sql);
    [[noreturn]] void Fail(const std::string& what);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::map<std::string, sqlite3_stmt*> _statements;
};

}  // namespace WordgroveServer
