#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WordgroveServer {

// What the backend keeps: play sessions and their records, heartbeats, feedback messages and
// the answers to them. Safe to share between request threads; every statement binds its values.
// Two kinds: SqliteStore (one file on one machine) and PostgresStore (shared by several servers).
class BackendStore {
public:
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
        // The count of one type of record.
        void SetRecords(const std::string& type, std::int64_t count);
    };
    struct Entry {
        bool fromPlayer = true;  // false: the maker's answer
        std::string text;
        std::int64_t time = 0;
        std::int64_t id = 0;     // among the messages, or among the answers
        bool unread = false;     // an answer the device has not seen yet
    };
    struct Feedback {
        std::string appId, udid, uid, message;
        // The form's own key: the same message sent again after a lost answer is kept once. Empty: none.
        std::string key;
    };

    virtual ~BackendStore() = default;

    // A record already stored (the same members and the same place among its look-alikes) is
    // not stored again, so a batch re-sent after a lost answer, which the client sends again
    // whole and in order, counts once. All of a report is stored, or none of it and this throws.
    // Returns how many records were new.
    virtual int StoreReport(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now) = 0;
    virtual void StoreAlive(const std::string& sid, std::int64_t now) = 0;
    virtual bool HasUnreadAnswer(const std::string& udid) = 0;
    // False when a message of the same device and key is already stored.
    virtual bool AddFeedback(const Feedback& feedback, std::int64_t now) = 0;
    virtual void AddAnswer(const std::string& udid, const std::string& text, std::int64_t now) = 0;
    // The device's messages and answers, oldest first. Reading marks nothing.
    virtual std::vector<Entry> ReadFeedback(const std::string& udid) = 0;
    // The device's answers up to that id count as read.
    virtual void MarkAnswersRead(const std::string& udid, std::int64_t upToId) = 0;
    virtual Stats GetStats() = 0;
};

// Where the data lives: a data folder (SQLite), or a PostgreSQL connection string.
struct StoreLocation {
    std::string dataDir;
    std::string postgres;
};

// Throws std::runtime_error when the store cannot be opened.
std::unique_ptr<BackendStore> OpenStore(const StoreLocation& where);

}  // namespace WordgroveServer
