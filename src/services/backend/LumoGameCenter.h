#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "json/JObject.h"
#include "services/backend/SessionLog.h"

namespace GameClient {
class LumoGameConfig;
}

namespace LumoPlugin {

// The client of the game's backend: the play session, the log records queued in
// the plain store until a "Client.Report" is answered, the heartbeat and the
// server's configuration. State is static; the component on the persistent
// object "LumoGameCenter" gives it frames, pauses and quits.
class LumoGameCenter : public Engine::Component {
public:
    using JObjectPtr = std::shared_ptr<Data::Json::JObject>;
    using JTokenPtr = std::shared_ptr<Data::Json::JToken>;
    // netErr: the transport failed; err: the server's "E", or "Response format error!"; else ret is its "P".
    using ApiCallback = std::function<void(const std::optional<std::string>& netErr,
                                           const std::optional<std::string>& err, JTokenPtr ret)>;

    static constexpr const char* OBJECT_NAME = "LumoGameCenter";
    // The error of an answer that is not a JSON object.
    static constexpr const char* FORMAT_ERROR = "Response format error!";
    static constexpr std::int64_t SESSION_INTERVAL = SessionLog::SESSION_INTERVAL;
    static constexpr const char* PREF_SE_LOG = "LUMO_SESSION_LOG";
    static constexpr const char* PREF_SE_NOW = "LUMO_SESSION_NOW";
    static constexpr const char* PREF_ALIVE = "LUMO_ALIVE";
    static constexpr const char* PREF_HB_INTERVAL = "LUMO_HB_INTERVAL";
    static constexpr const char* PREF_CONFIG = "LUMO_CONFIG";
    // An unreadable stored queue is moved here rather than overwritten.
    static constexpr const char* PREF_SE_LOG_UNREADABLE = "LUMO_SESSION_LOG.unreadable";
    // Records kept while the backend cannot be reached (years of a player's starts); past this
    // the oldest waiting ones go, so a device that never reaches one keeps a bounded store.
    static constexpr std::size_t MAX_QUEUED_LOGS = 20000;
    // A report carries at most this many records, oldest first, in a form body of at most this
    // many bytes, well under what any server takes; the next batch goes once it is answered.
    static constexpr std::size_t MAX_REPORT_RECORDS = 100;
    static constexpr std::size_t MAX_REPORT_BYTES = 6 * 1024;
    // A longer answer is a transport failure.
    static constexpr std::uint64_t MAX_ANSWER_BYTES = 1 << 20;
    // Waits after a failed report before the next one, doubling up to the longest.
    static constexpr float FIRST_RETRY_SECONDS = 2;
    static constexpr float LONGEST_RETRY_SECONDS = 60;
    static constexpr float ALIVE_MARK_SECONDS = 10;

    // The backend's address, without a trailing '/'; empty keeps every record queued.
    static std::string& BASE_URL() { return State().baseUrl; }
    static JObjectPtr& Config() { return State().config; }
    static std::shared_ptr<GameClient::LumoGameConfig>& AppConfig() { return State().appConfig; }
    static std::string& CurUid() { return State().curUid; }
    static std::string& sessionID() { return State().sessionId; }
    static std::int64_t& sessionStart() { return State().sessionStart; }
    static std::int32_t& hbInterval() { return State().hbInterval; }
    static std::optional<std::vector<JObjectPtr>>& sendingList() { return State().sendingList; }
    static std::vector<JObjectPtr>& logList() { return State().logList; }

    static LumoGameCenter* Ins() { return State().ins; }

    // "http://host:port" or "https://…" with a host and no space or control character.
    static bool IsBackendAddress(const std::string& url);
    // The address when IsBackendAddress; false (the address unchanged, a log line) for anything else.
    static bool SetBaseUrl(const std::string& url);
    static void Init(std::shared_ptr<GameClient::LumoGameConfig> config);
    static void SetAccount(const std::string& uid, const std::string& name);
    static void SetTodayValid();
    // cb(true) only when the backend says a feedback answer is waiting for this device.
    static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb);
    static void RequestAPI(const std::string& action, const JObjectPtr& params, ApiCallback cb);
    // A body as RequestAPI reads it: the error ("E", or "Response format error!"), else the payload "P".
    struct Answer {
        std::optional<std::string> err;
        JTokenPtr ret;
    };
    static Answer ReadAnswer(const std::string& body);
    // What a report's answer does to the queue, the heartbeat and the configuration.
    static void OnReportAnswer(const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                               const JTokenPtr& ret);
    // Whether a backend is named for this run; without one the game plays offline.
    static bool HasBackend();
    static std::string CheckUpdateURL();
    static std::string FeedBackURL();

    // Forgets everything held in memory, as the end of the process does; the store keeps its part.
    static void Reset() { State() = RunState{}; }

    float lastHeartbeat = 0;
    float lastSetAlive = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static std::int64_t Now();
    static void ReadStored();
    static void NewSession();
    static void AddLog(JObjectPtr record);
    static void SendLogs();
    // Moves the next batch from logList to sendingList; the report's parameters, or none.
    static JObjectPtr TakeBatch();
    static void StoreQueue();
    static void StoreAlive();
    static void TrimQueue();
    // A wall clock that leapt ahead with no frames between (a sleeping machine, a clock set
    // forward) is a silence like a pause: the session is judged again before anything is marked.
    static void WatchClock();

    // What the session keeps for the run, in the run's context; the store keeps the rest.
    struct RunState {
        std::string baseUrl;
        JObjectPtr config = std::make_shared<Data::Json::JObject>();
        std::shared_ptr<GameClient::LumoGameConfig> appConfig;
        std::string curUid;
        std::string sessionId;
        std::int64_t sessionStart = 0;
        std::int32_t hbInterval = 0;
        std::optional<std::vector<JObjectPtr>> sendingList;
        std::vector<JObjectPtr> logList;
        LumoGameCenter* ins = nullptr;
        float retryIn = 0;
        float retryWait = 0;
        std::int64_t lastSeen = 0;  // wall seconds at the last frame
    };
    static RunState& State() { return Engine::Context::Current().Get<RunState>(); }
    int _pauseListener = 0;
    int _quitListener = 0;
};

}  // namespace LumoPlugin
