#include "services/backend/LumoGameCenter.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "json/JArray.h"
#include "services/backend/BackendLog.h"
#include "services/backend/HttpManager.h"
#include "services/backend/SessionLog.h"
#include "services/client/Defines.h"
#include "services/client/LumoGameConfig.h"

namespace LumoPlugin {

using Data::Json::JArray;
using Data::Json::JObject;
using Data::Json::JToken;
using Engine::Log;
using Engine::PlayerPrefs;

namespace {

constexpr const char* TAG = "[LumoGameCenter] ";
constexpr std::size_t MAX_LOGGED_TEXT = 200;

// Server texts go to the log on one line and bounded, whatever they hold.
std::string ForLog(const std::string& text) {
    std::string line;
    for (char c : text.substr(0, MAX_LOGGED_TEXT))
        line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    if (text.size() > MAX_LOGGED_TEXT) line += "…";
    return line;
}

// Query values are percent-encoded, so an id can never add parameters of its own.
std::string QueryValue(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xF]);
        }
    }
    return out;
}

std::int64_t StoredAlive() {
    std::string text = PlayerPrefs::GetString(LumoGameCenter::PREF_ALIVE);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

std::int64_t LumoGameCenter::Now() { return Engine::Clock::UnixMilliseconds() / 1000; }

bool LumoGameCenter::IsBackendAddress(const std::string& url) {
    bool http = url.rfind("http://", 0) == 0, https = url.rfind("https://", 0) == 0;
    std::size_t hostAt = http ? 7 : 8;
    bool clean = std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
    return (http || https) && clean && url.size() > hostAt && url[hostAt] != '/';
}

bool LumoGameCenter::SetBaseUrl(const std::string& url) {
    if (!IsBackendAddress(url)) {
        Log::Error(std::string(TAG) + "not a backend address: " + ForLog(url));
        return false;
    }
    std::size_t hostAt = url.rfind("http://", 0) == 0 ? 7 : 8;
    std::string base = url;
    while (base.size() > hostAt && base.back() == '/') base.pop_back();
    BASE_URL() = base;
    return true;
}

void LumoGameCenter::Init(std::shared_ptr<GameClient::LumoGameConfig> config) {
    if (!AppConfig()) ReadStored();
    if (!HasBackend())
        Log::Info(std::string(TAG) + "no backend is named (--backend URL, or BASE_URL in Defines): the game plays "
                                     "offline and keeps its records");
    AppConfig() = std::move(config);
    State().lastSeen = Now();

    if (sessionID().empty()) {
        NewSession();
    } else {
        std::int64_t alive = StoredAlive();
        switch (SessionLog::Judge(sessionStart(), alive, Now())) {
        case SessionVerdict::Continue: break;
        case SessionVerdict::Close:
            AddLog(SessionLog::Close(sessionID(), alive));
            NewSession();
            break;
        case SessionVerdict::Restart: NewSession(); break;
        }
    }

    if (!State().ins) {
        Engine::Object* object = Engine::Object::Create(OBJECT_NAME);
        object->GetWorld()->DontDestroyOnLoad(object);
        object->AddComponent<LumoGameCenter>();
    }
}

void LumoGameCenter::ReadStored() {
    hbInterval() = PlayerPrefs::GetInt(PREF_HB_INTERVAL, 0);

    std::string config = PlayerPrefs::GetString(PREF_CONFIG);
    Config() = config.empty() ? std::make_shared<JObject>() : JObject::OptParse(config, nullptr);
    if (!Config()) {
        Log::Error(std::string(TAG) + "the stored server configuration is not a JSON object; using none");
        Config() = std::make_shared<JObject>();
    }

    std::string now = PlayerPrefs::GetString(PREF_SE_NOW);
    if (!now.empty() && !SessionLog::ParseSessionNow(now, sessionID(), sessionStart()))
        Log::Error(std::string(TAG) + "the stored session \"" + ForLog(now) + "\" is unreadable; a new one starts");

    // The store is the whole truth at a first start; nothing held in memory is added twice.
    sendingList().reset();
    logList().clear();
    std::string stored = PlayerPrefs::GetString(PREF_SE_LOG);
    if (stored.empty()) return;
    auto records = JArray::OptParse(stored, nullptr);
    if (!records) {
        Log::Error(std::string(TAG) + "the stored log queue is unreadable; kept aside as " + PREF_SE_LOG_UNREADABLE);
        PlayerPrefs::SetString(PREF_SE_LOG_UNREADABLE, stored);
        return;
    }
    int skipped = 0;
    for (int i = 0; i < records->Count(); ++i) {
        if (auto record = (*records)[i]->GetObject())
            logList().push_back(record);
        else
            ++skipped;
    }
    if (skipped > 0) Log::Error(std::string(TAG) + "dropped " + std::to_string(skipped) + " stored records that are not objects");
    TrimQueue();
}

void LumoGameCenter::NewSession() {
    sessionID() = SessionLog::NewSessionId();
    sessionStart() = Now();
    PlayerPrefs::SetString(PREF_SE_NOW, sessionID() + "," + std::to_string(sessionStart()));
    AddLog(SessionLog::Open(sessionID(), sessionStart()));
}

void LumoGameCenter::SetAccount(const std::string& uid, const std::string& name) {
    CurUid() = uid;
    AddLog(SessionLog::Login(Now(), sessionID(), uid, name));
}

void LumoGameCenter::SetTodayValid() { AddLog(SessionLog::Valid(Now(), sessionID(), CurUid())); }

void LumoGameCenter::AddLog(JObjectPtr record) {
    logList().push_back(std::move(record));
    TrimQueue();
    StoreQueue();
}

void LumoGameCenter::TrimQueue() {
    std::size_t inFlight = sendingList() ? sendingList()->size() : 0;
    std::size_t excess = inFlight + logList().size() > MAX_QUEUED_LOGS ? inFlight + logList().size() - MAX_QUEUED_LOGS : 0;
    excess = std::min(excess, logList().size());
    if (excess == 0) return;
    Log::Warning(std::string(TAG) + "the log queue is full (" + std::to_string(MAX_QUEUED_LOGS) + " records); dropped the " +
                 std::to_string(excess) + " oldest");
    logList().erase(logList().begin(), logList().begin() + static_cast<std::ptrdiff_t>(excess));
}

void LumoGameCenter::StoreQueue() {
    JArray all;
    if (sendingList())
        for (const auto& record : *sendingList()) all.Add(record);
    for (const auto& record : logList()) all.Add(record);
    PlayerPrefs::SetString(PREF_SE_LOG, all.ToString());
}

void LumoGameCenter::StoreAlive() { PlayerPrefs::SetString(PREF_ALIVE, std::to_string(Now())); }

void LumoGameCenter::SendLogs() {
    if (sendingList() || logList().empty() || BASE_URL().empty() || State().retryIn > 0) return;
    if (auto params = TakeBatch()) RequestAPI("Client.Report", params, OnReportAnswer);
}

LumoGameCenter::JObjectPtr LumoGameCenter::TakeBatch() {
    const std::int64_t now = Now();
    // The device block goes with a batch that opens a session.
    auto paramsFor = [now](const std::shared_ptr<JArray>& logs, bool opens) {
        auto params = std::make_shared<JObject>();
        params->Add("logs", logs);
        params->Add("time", now);
        if (opens && AppConfig()) {
            params->Add("appId", AppConfig()->AppID());
            params->Add("pkgType", AppConfig()->PkgType());
            params->Add("pkgVersion", AppConfig()->PkgVersion());
            params->Add("udid", AppConfig()->UDID());
            params->Add("info", AppConfig()->DeviceInfo());
        }
        return params;
    };
    // The body as posted, "A=Client.Report&P=" and the parameters, for no records yet; each record
    // adds itself and, after the first, a comma.
    auto emptyBody = [&](bool opens) {
        return 2 + Engine::WebRequest::EncodedLength("Client.Report") + 3 +
               Engine::WebRequest::EncodedLength(paramsFor(std::make_shared<JArray>(), opens)->ToString());
    };
    const std::size_t bare = emptyBody(false), device = emptyBody(true), comma = Engine::WebRequest::EncodedLength(",");

    std::vector<JObjectPtr> batch;
    std::size_t recordBytes = 0, dropped = 0, taken = 0;
    bool opens = false;
    for (; taken < logList().size() && batch.size() < MAX_REPORT_RECORDS; ++taken) {
        const JObjectPtr& record = logList()[taken];
        std::size_t length = Engine::WebRequest::EncodedLength(record->ToString());
        bool open = (*record)["type"]->OptString("") == "open";
        if ((open ? device : bare) + length > MAX_REPORT_BYTES) {
            // Nothing the game writes is this large; only a damaged store holds it, and no report could carry it.
            ++dropped;
            continue;
        }
        std::size_t adds = (batch.empty() ? 0 : comma) + length;
        if ((opens || open ? device : bare) + recordBytes + adds > MAX_REPORT_BYTES) break;
        recordBytes += adds;
        opens = opens || open;
        batch.push_back(record);
    }
    logList().erase(logList().begin(), logList().begin() + static_cast<std::ptrdiff_t>(taken));
    if (dropped > 0) {
        Log::Error(std::string(TAG) + "dropped " + std::to_string(dropped) + " stored records too large for any report");
        StoreQueue();
    }
    if (batch.empty()) return nullptr;

    auto logs = std::make_shared<JArray>();
    for (const auto& record : batch) logs->Add(record);
    sendingList() = std::move(batch);
    return paramsFor(logs, opens);
}

void LumoGameCenter::OnReportAnswer(const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                                    const JTokenPtr& ret) {
    std::vector<JObjectPtr> batch = sendingList() ? std::move(*sendingList()) : std::vector<JObjectPtr>{};
    sendingList().reset();
    // No answer, or one that is not the server's (a portal's or a proxy's page): the batch waits
    // for the next report, ahead of the records added meanwhile.
    bool answered = !netErr && (!err || *err != FORMAT_ERROR);
    if (!answered) {
        if (netErr)
            BackendLog::NoAnswer(std::string(TAG) + "Report failed: " + ForLog(*netErr));
        else
            BackendLog::NoAnswer(std::string(TAG) + "Report error: " + ForLog(*err));
        batch.insert(batch.end(), logList().begin(), logList().end());
        logList() = std::move(batch);
        TrimQueue();
        StoreQueue();
        float& wait = State().retryWait;
        wait = wait <= 0 ? FIRST_RETRY_SECONDS : std::min(wait * 2, LONGEST_RETRY_SECONDS);
        State().retryIn = State().retryWait;
        return;
    }
    if (err) {
        // The server refused these records: sending them again would only be refused again.
        Log::Warning(std::string(TAG) + "Report error: " + ForLog(*err));
        Log::Warning(std::string(TAG) + "dropped the " + std::to_string(batch.size()) +
                     " records the server refused: " + ForLog(*err));
    }
    StoreQueue();
    State().retryWait = 0;
    State().retryIn = 0;
    if (!ret || !ret->IsObject()) return;
    hbInterval() = (*ret)["hbTime"]->OptInt(0);
    PlayerPrefs::SetInt(PREF_HB_INTERVAL, hbInterval());
    if (auto config = (*ret)["config"]->GetObject()) {
        Config() = config;
        PlayerPrefs::SetString(PREF_CONFIG, config->ToString());
    }
}

void LumoGameCenter::RequestAPI(const std::string& action, const JObjectPtr& params, ApiCallback cb) {
    auto answer = [action, cb = std::move(cb)](const std::optional<std::string>& netErr,
                                               const std::optional<std::string>& err, JTokenPtr ret) {
        if (!cb) return;
        try {
            cb(netErr, err, std::move(ret));
        } catch (const std::exception& e) {
            Log::Error(std::string(TAG) + action + " answer failed: " + e.what());
        }
    };
    if (BASE_URL().empty()) {
        answer(std::string("No backend address"), std::nullopt, nullptr);
        return;
    }
    Engine::WebRequest::Form form{{"A", action}, {"P", params ? params->ToString() : "{}"}};
    Http::HttpManager::ins()->Post(
        BASE_URL() + "/api", form,
        [answer](const std::optional<std::string>& error, Engine::WebRequest& request) {
            if (error) return answer(error, std::nullopt, nullptr);
            Answer read = ReadAnswer(request.Text());
            answer(std::nullopt, read.err, read.ret);
        },
        {}, Http::HttpManager::DEFAUT_TIMEOUT, MAX_ANSWER_BYTES);
}

LumoGameCenter::Answer LumoGameCenter::ReadAnswer(const std::string& body) {
    auto json = JToken::OptParse(body, nullptr);
    if (!json || !json->IsObject()) return {std::string(FORMAT_ERROR), nullptr};
    auto e = (*json)["E"];
    if (e->IsString()) return {e->AsString(), nullptr};
    return {std::nullopt, (*json)["P"]};
}

void LumoGameCenter::CheckFeedbackRedPoint(const std::string& /*uid*/, std::function<void(bool)> cb) {
    auto params = std::make_shared<JObject>();
    params->Add("appId", AppConfig() ? AppConfig()->AppID() : std::string());
    params->Add("udid", AppConfig() ? AppConfig()->UDID() : std::string());
    params->Add("uid", CurUid());
    RequestAPI("Feedback.RedPoint", params,
               [cb = std::move(cb)](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                                    const JTokenPtr& ret) {
                   if (cb) cb(!netErr && !err && ret && ret->OptBool(false));
               });
}

bool LumoGameCenter::HasBackend() {
    if (BASE_URL().empty()) {
        // The build's own backend, unless the command line named one.
        std::string configured = GameClient::Defines::Setting("BASE_URL");
        if (!configured.empty() && !SetBaseUrl(configured))
            Log::Warning(std::string(TAG) + "no backend address; log records stay queued");
    }
    return !BASE_URL().empty();
}

std::string LumoGameCenter::CheckUpdateURL() {
    HasBackend();
    return BASE_URL() + "/api/update/check";
}

std::string LumoGameCenter::FeedBackURL() {
    std::string appId = AppConfig() ? AppConfig()->AppID() : std::string();
    std::string udid = AppConfig() ? AppConfig()->UDID() : std::string();
    return BASE_URL() + "/feedback?appId=" + QueryValue(appId) + "&udid=" + QueryValue(udid) + "&uid=" + QueryValue(CurUid());
}

void LumoGameCenter::WatchClock() {
    std::int64_t now = Now();
    std::int64_t silence = now - State().lastSeen;
    if (State().lastSeen > 0 && AppConfig() && silence > SESSION_INTERVAL) {
        Log::Info(std::string(TAG) + "the clock moved on " + std::to_string(silence) + " s without a frame");
        Init(AppConfig());
    }
    State().lastSeen = now;
}

void LumoGameCenter::Awake() {
    State().ins = this;
    _pauseListener = Engine::Device::AddPauseListener([](bool paused) {
        if (paused) {
            WatchClock();
            StoreAlive();
        } else if (AppConfig()) {
            Init(AppConfig());
        }
    });
    _quitListener = Engine::Device::AddQuitListener([] {
        WatchClock();
        StoreAlive();
    });
}

void LumoGameCenter::Update() {
    WatchClock();
    float dt = Engine::Time::UnscaledDeltaTime();
    if (State().retryIn > 0) State().retryIn -= dt;
    if (Engine::Device::Reachability() != Engine::NetworkReachability::NotReachable) {
        SendLogs();
        if (hbInterval() > 0) {
            lastHeartbeat += dt;
            if (lastHeartbeat >= static_cast<float>(hbInterval())) {
                lastHeartbeat = 0;
                auto params = std::make_shared<JObject>();
                params->Add("sessionId", sessionID());
                if (!BASE_URL().empty()) RequestAPI("Client.Alive", params, {});
            }
        }
    }
    lastSetAlive += dt;
    if (lastSetAlive > ALIVE_MARK_SECONDS) {
        lastSetAlive = 0;
        StoreAlive();
    }
}

void LumoGameCenter::OnDestroy() {
    Engine::Device::RemoveListener(_pauseListener);
    Engine::Device::RemoveListener(_quitListener);
    StoreAlive();
    if (State().ins == this) State().ins = nullptr;
}

}  // namespace LumoPlugin
