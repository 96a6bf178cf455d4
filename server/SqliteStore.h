#pragma once

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "server/BackendStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace WordgroveServer {

// The store in one SQLite database (WAL) in the data folder, for a server on one machine.
// One connection serves every request thread; reports and heartbeats arriving together share one
// transaction.
class SqliteStore : public BackendStore {
public:
    static constexpr const char* FILE_NAME = "backend.db";
    // Past this many frames (pages of 4 KiB) the log is folded into the database and emptied,
    // so it stays near this size whatever the load.
    static constexpr int WAL_LIMIT_FRAMES = 4096;

    // Makes the folder and the database when they are missing; throws std::runtime_error when it cannot.
    explicit SqliteStore(const std::string& dataDir, int walLimitFrames = WAL_LIMIT_FRAMES);
    ~SqliteStore() override;

    int StoreReport(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now) override;
    void StoreAlive(const std::string& sid, std::int64_t now) override;
    bool HasUnreadAnswer(const std::string& udid) override;
    bool AddFeedback(const Feedback& feedback, std::int64_t now) override;
    void AddAnswer(const std::string& udid, const std::string& text, std::int64_t now) override;
    std::vector<Entry> ReadFeedback(const std::string& udid) override;
    void MarkAnswersRead(const std::string& udid, std::int64_t upToId) override;
    Stats GetStats() override;

private:
    class Statement;
    // A report, or a heartbeat (`alive`), waiting for the transaction it will share.
    struct Job {
        const std::vector<Record>* records = nullptr;
        const std::optional<Device>* device = nullptr;
        const std::string* alive = nullptr;
        std::int64_t now = 0;
        int added = 0;
        std::exception_ptr error;
        bool done = false;
    };
    void Commit(Job& job);
    void Write(const std::vector<Job*>& jobs);
    int Insert(const std::vector<Record>& records, const std::optional<Device>& device, std::int64_t now);
    void Migrate();
    void FoldLog(int frames);
    void CheckpointLoop(std::string path);
    void Exec(const char* sql);
    // Prepared once per statement text (a literal, known by its address) and kept; callers hold the mutex.
    Statement Sql(const char* sql);
    [[noreturn]] void Fail(const std::string& what);

    int _walLimitFrames;
    std::mutex _mutex;  // the connection
    sqlite3* _db = nullptr;
    std::map<const char*, sqlite3_stmt*> _statements;

    std::mutex _queueMutex;  // reports waiting for a writer, and whether one is writing
    std::condition_variable _written;
    std::vector<Job*> _queue;
    bool _writing = false;

    // Passive checkpoints on their own connection copy the log into the database while writers
    // go on, so the writer's own fold, when the log is long, has little left to copy.
    std::mutex _foldMutex;  // one checkpoint at a time
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake;
    bool _stopping = false;
    std::thread _checkpointer;
};

}  // namespace WordgroveServer
