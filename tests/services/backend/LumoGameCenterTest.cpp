#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "services/backend/BackendFixture.h"
#include "services/backend/SessionLog.h"

namespace BackendTest {
namespace {

using Engine::PlayerPrefs;
using LumoPlugin::SessionLog;
using namespace std::chrono_literals;

constexpr const char* REPORT_ANSWER = R"({"P":{"hbTime":60,"config":{"enableShare":true,"share_url":"https://x"}}})";
constexpr std::int64_t NOW = START_MS / 1000;

class LumoGameCenterTest : public BackendFixture {};

TEST(SessionLog, RecordsHaveTheirMembersInOrderWithLongTimes) {
    const std::string sid = "00112233445566778899aabbccddeeff";
    struct Case {
        std::shared_ptr<JObject> record;
        const char* json;
    } cases[] = {
        {SessionLog::Open(sid, 7), R"({"type":"open","sid":"00112233445566778899aabbccddeeff","time":7})"},
        {SessionLog::Close(sid, 8), R"({"type":"close","sid":"00112233445566778899aabbccddeeff","time":8})"},
        {SessionLog::Login(9, sid, "u", "none"),
         R"({"type":"login","time":9,"sid":"00112233445566778899aabbccddeeff","uid":"u","name":"none"})"},
        {SessionLog::Valid(10, sid, "u"), R"({"type":"valid","time":10,"sid":"00112233445566778899aabbccddeeff","uid":"u"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record->ToString(), c.json);
        EXPECT_TRUE((*c.record)["time"]->Is(LumoPlugin::Data::Json::JType::Number));
        EXPECT_EQ((*c.record)["time"]->GetValue().index(), 3u) << "a 64-bit integer: " << c.json;
    }
    std::string id = SessionLog::NewSessionId();
    EXPECT_TRUE(SessionLog::IsSessionId(id)) << id;
    EXPECT_NE(id, SessionLog::NewSessionId());
}

TEST_F(LumoGameCenterTest, AStartJudgesTheStoredSessionByItsLastSignOfLife) {
    const std::string old = "ffeeddccbbaa99887766554433221100";
    struct Case {
        const char* label;
        std::string sessionNow;
        std::optional<std::int64_t> alive;
        std::vector<std::string> records;  // written by Init
    } cases[] = {
        {"continued after 10 s", old + "," + std::to_string(NOW - 100), NOW - 10, {}},
        {"continued at exactly 30 s", old + "," + std::to_string(NOW - 100), NOW - 30, {}},
        {"closed after 31 s", old + "," + std::to_string(NOW - 100), NOW - 31, {"close", "open"}},
        {"alive before the start", old + "," + std::to_string(NOW - 100), NOW - 200, {"open"}},
        {"clock moved back", old + "," + std::to_string(NOW - 100), NOW + 50, {"open"}},
        {"no alive mark", old + "," + std::to_string(NOW - 100), std::nullopt, {"open"}},
        {"no session", "", NOW - 10, {"open"}},
        {"unreadable session", old + ",soon", NOW - 10, {"open"}},
    };
    for (const auto& c : cases) {
        LumoGameCenter::Reset();
        PlayerPrefs::DeleteAll();
        if (!c.sessionNow.empty()) PlayerPrefs::SetString(LumoGameCenter::PREF_SE_NOW, c.sessionNow);
        if (c.alive) PlayerPrefs::SetString(LumoGameCenter::PREF_ALIVE, std::to_string(*c.alive));
        LumoGameCenter::Init(config);
        EXPECT_EQ(Types(LumoGameCenter::logList()), c.records) << c.label;
        bool kept = c.records.empty();
        EXPECT_EQ(LumoGameCenter::sessionID() == old, kept) << c.label;
        if (c.records.size() == 2) {
            EXPECT_EQ((*LumoGameCenter::logList()[0])["sid"]->OptString(""), old) << c.label;
            EXPECT_EQ((*LumoGameCenter::logList()[0])["time"]->OptLong(0), *c.alive) << c.label;
        }
        if (!kept) {
            EXPECT_EQ(PlayerPrefs::GetString(LumoGameCenter::PREF_SE_NOW), LumoGameCenter::sessionID() + "," + std::to_string(NOW));
            EXPECT_EQ((*LumoGameCenter::logList().back())["sid"]->OptString(""), LumoGameCenter::sessionID()) << c.label;
        }
    }
}

TEST_F(LumoGameCenterTest, FirstLaunchReportsWithTheDeviceBlockAndTheAnswerOutlivesTheRun) {
    TestSupport::TestHttpServer server;
    server.Fixed("/api", 200, REPORT_ANSWER, "application/json");
    Start(server.Url(""));
    EXPECT_EQ(Types(StoredQueue()), (std::vector<std::string>{"open", "login"}));
    ASSERT_TRUE(TickUntil([&] { return Idle() && LumoGameCenter::hbInterval() == 60; }));

    auto reports = Sent(server, "Client.Report");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->Keys(), (std::vector<std::string>{"logs", "time", "appId", "pkgType", "pkgVersion", "udid", "info"}));
    EXPECT_EQ(Types((*reports[0])["logs"]), (std::vector<std::string>{"open", "login"}));
    EXPECT_EQ((*reports[0])["appId"]->OptString(""), "51B92A02C99C265B79FA29B3FF25F007");
    EXPECT_EQ((*reports[0])["info"]->ToString(), R"({"system":"Linux"})");
    EXPECT_EQ(Types(StoredQueue()), std::vector<std::string>{});

    // The game quits; the next launch, ten seconds on: the same session, the stored configuration,
    // no device block.
    Engine::Device::NotifyQuit();
    Kill();
    Engine::Clock::Advance(10'000);
    Start(server.Url(""));
    EXPECT_EQ((*LumoGameCenter::Config())["enableShare"]->OptBool(false), true);
    EXPECT_EQ(LumoGameCenter::hbInterval(), 60);
    ASSERT_TRUE(TickUntil(Idle));
    reports = Sent(server, "Client.Report");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]->Keys(), (std::vector<std::string>{"logs", "time"}));
    EXPECT_EQ(Types((*reports[1])["logs"]), std::vector<std::string>{"login"});
}

TEST_F(LumoGameCenterTest, RequestApiAnswersEveryKindOfReplyOnceThroughItsOwnBranch) {
    TestSupport::TestHttpServer server;
    struct Case {
        const char* label;
        int status;
        const char* body;
        bool netErr;
        std::optional<std::string> err;
        const char* ret;  // the "P" token as JSON text; null when none is given
    } cases[] = {
        {"payload", 200, R"({"P":{"a":[1]}})", false, std::nullopt, R"({"a":[1]})"},
        {"scalar payload", 200, R"({"P":true})", false, std::nullopt, "True"},
        {"no payload", 200, R"({})", false, std::nullopt, "null"},
        {"error text", 200, R"({"E":"Unknown action","P":1})", false, "Unknown action", nullptr},
        {"error not a text", 200, R"({"E":5,"P":2})", false, std::nullopt, "2"},
        {"array", 200, R"([1,2])", false, "Response format error!", nullptr},
        {"not JSON", 200, R"(<html>)", false, "Response format error!", nullptr},
        {"empty body", 200, "", false, "Response format error!", nullptr},
        {"server failure", 500, R"({"P":1})", true, std::nullopt, nullptr},
    };
    LumoGameCenter::SetBaseUrl(server.Url(""));
    for (const auto& c : cases) {
        server.Fixed("/api", c.status, c.body, "application/json");
        int calls = 0;
        std::optional<std::string> netErr, err;
        std::shared_ptr<LumoPlugin::Data::Json::JToken> ret;
        LumoGameCenter::RequestAPI("Test", std::make_shared<JObject>(), [&](auto n, auto e, auto r) {
            ++calls;
            netErr = n;
            err = e;
            ret = r;
        });
        ASSERT_TRUE(TickUntil([&] { return calls > 0; }, 20)) << c.label;
        TickSeconds(0.1f);
        EXPECT_EQ(calls, 1) << c.label;
        EXPECT_EQ(netErr.has_value(), c.netErr) << c.label;
        EXPECT_EQ(err, c.err) << c.label;
        EXPECT_EQ(ret ? ret->ToString() : std::string("<none>"), c.ret ? c.ret : "<none>") << c.label;
    }
    // A callback that throws is logged, and the frame goes on.
    Engine::LogCapture log;
    bool thrown = false;
    LumoGameCenter::RequestAPI("Test", nullptr, [&](auto, auto, auto) {
        thrown = true;
        throw std::runtime_error("boom");
    });
    ASSERT_TRUE(TickUntil([&] { return thrown; }, 20));
    EXPECT_TRUE(log.Contains("Test answer failed: boom")) << log.Text();
}

TEST_F(LumoGameCenterTest, AFailedReportKeepsItsBatchAheadOfTheRecordsWrittenMeanwhile) {
    TestSupport::TestHttpServer server;
    server.Fixed("/api", 500, "down");
    Start(server.Url(""));
    LumoGameCenter::SetTodayValid();
    LumoGameCenter::SetTodayValid();
    Engine::LogCapture log;
    ASSERT_TRUE(TickUntil([&] { return LumoGameCenter::sendingList().has_value(); }));
    for (int i = 0; i < 3; ++i) {
        Engine::Clock::Advance(1000);
        LumoGameCenter::SetAccount("device-1", "again");
    }
    ASSERT_TRUE(TickUntil([&] { return !LumoGameCenter::sendingList(); }));
    EXPECT_TRUE(log.Contains("[LumoGameCenter] Report failed: HTTP/1.1 500")) << log.Text();
    std::vector<std::string> all{"open", "login", "valid", "valid", "login", "login", "login"};
    EXPECT_EQ(Types(LumoGameCenter::logList()), all);
    EXPECT_EQ(Types(StoredQueue()), all) << "each record stored once";

    server.Fixed("/api", 200, REPORT_ANSWER, "application/json");
    ASSERT_TRUE(TickUntil(Idle));
    auto reports = Sent(server, "Client.Report");
    EXPECT_EQ(Types((*reports.back())["logs"]), all);
    EXPECT_EQ(Types(StoredQueue()), std::vector<std::string>{});
}

TEST_F(LumoGameCenterTest, AReportAnsweredWithAnErrorDropsItsBatchOnceAndTheNextGoesAtOnce) {
    TestSupport::TestHttpServer server;
    server.Fixed("/api", 200, R"({"E":"database is busy"})", "application/json");
    Engine::LogCapture log;
    Start(server.Url(""));
    LumoGameCenter::SetTodayValid();
    ASSERT_TRUE(TickUntil(Idle));
    TickSeconds(20);
    EXPECT_EQ(Sent(server, "Client.Report").size(), 1u) << "a refused batch is never sent again";
    EXPECT_TRUE(log.Contains("[LumoGameCenter] Report error: database is busy")) << log.Text();
    EXPECT_TRUE(log.Contains("[LumoGameCenter] dropped the 3 records the server refused: database is busy")) << log.Text();
    EXPECT_EQ(Types(StoredQueue()), std::vector<std::string>{});
    // The server answered, so nothing waits before the next report.
    LumoGameCenter::SetTodayValid();
    ASSERT_TRUE(TickUntil(Idle, 1));
    auto reports = Sent(server, "Client.Report");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(Types((*reports[1])["logs"]), std::vector<std::string>{"valid"});
}

TEST_F(LumoGameCenterTest, AQueueGoesOutInBoundedBatchesOldestFirstEachAfterTheLastWasAnswered) {
    // A long offline stretch: tiny records first, where the count bounds a batch, then the game's
    // own, where the bytes do, two sessions' opens among them and one record no report could carry.
    JArray stored;
    std::int64_t time = 0;
    for (int i = 0; i < 150; ++i) {
        auto tiny = std::make_shared<JObject>();
        tiny->Add("type", "x");
        tiny->Add("time", time++);
        stored.Add(tiny);
    }
    for (int i = 0; i < 200; ++i) {
        if (i == 40 || i == 120) stored.Add(SessionLog::Open(SessionLog::NewSessionId(), time++));
        if (i == 60) stored.Add(SessionLog::Login(time++, "s", "device-1", std::string(7000, 'z')));
        stored.Add(SessionLog::Login(time++, SessionLog::NewSessionId(), "device-1", "none"));
    }
    PlayerPrefs::SetString(LumoGameCenter::PREF_SE_LOG, stored.ToString());

    // The second report is refused, the third fails and is sent again; one report at a time.
    TestSupport::TestHttpServer server;
    std::atomic<int> reports{0}, answering{0};
    std::atomic<bool> overlapped{false};
    server.Route("/api", [&](const TestSupport::HttpRequestRecord&, TestSupport::HttpConnection& c) {
        int n = reports++;
        if (answering++ > 0) overlapped = true;
        std::this_thread::sleep_for(5ms);
        answering--;
        if (n == 1) c.Send(TestSupport::TestHttpServer::Answer(200, R"({"E":"too old"})", "application/json"));
        else if (n == 2) c.Send(TestSupport::TestHttpServer::Answer(500, "busy"));
        else c.Send(TestSupport::TestHttpServer::Answer(200, R"({"P":{"hbTime":0}})", "application/json"));
    });
    Engine::LogCapture log;
    Start(server.Url(""));
    ASSERT_TRUE(TickUntil(Idle));
    EXPECT_FALSE(overlapped);

    auto requests = server.Requests();
    ASSERT_GE(requests.size(), 6u);
    std::vector<std::shared_ptr<JObject>> batches;
    for (const auto& request : requests) batches.push_back(JObject::OptParse(FormField(request.body, "P")));
    EXPECT_EQ((*batches[3])["logs"]->ToString(), (*batches[2])["logs"]->ToString()) << "the failed batch, again";
    std::vector<std::size_t> distinct;  // every report but that second try
    for (std::size_t i = 0; i < batches.size(); ++i) {
        auto types = Types((*batches[i])["logs"]);
        ASSERT_FALSE(types.empty()) << "report " << i;
        EXPECT_LE(types.size(), LumoGameCenter::MAX_REPORT_RECORDS) << "report " << i;
        EXPECT_LE(requests[i].body.size(), LumoGameCenter::MAX_REPORT_BYTES) << "report " << i;
        bool opens = std::count(types.begin(), types.end(), "open") > 0;
        EXPECT_EQ(batches[i]->ContainsKey("udid"), opens) << "the device block rides with an open, report " << i;
        if (i != 3) distinct.push_back(i);
    }
    EXPECT_EQ((*batches[0])["logs"]->Count(), static_cast<int>(LumoGameCenter::MAX_REPORT_RECORDS));
    // Each batch but the last is full: its next record would not have fitted.
    for (std::size_t j = 0; j + 1 < distinct.size(); ++j) {
        auto logs = (*batches[distinct[j]])["logs"];
        auto next = (*(*batches[distinct[j + 1]])["logs"])[0]->GetObject();
        if ((*next)["type"]->OptString("") == "open") continue;  // it would have brought the device block too
        bool full = static_cast<std::size_t>(logs->Count()) == LumoGameCenter::MAX_REPORT_RECORDS ||
                    requests[distinct[j]].body.size() + 3 + Engine::WebRequest::EncodedLength(next->ToString()) >
                        LumoGameCenter::MAX_REPORT_BYTES;
        EXPECT_TRUE(full) << "report " << distinct[j] << " stopped early";
    }

    // Oldest first and each record once, the refused batch included; the oversized one never.
    std::vector<std::int64_t> times;
    for (std::size_t i : distinct) {
        auto logs = (*batches[i])["logs"];
        for (int k = 0; k < logs->Count(); ++k) times.push_back((*(*logs)[k])["time"]->OptLong(-1));
    }
    std::vector<std::int64_t> wanted;
    for (int i = 0; i < stored.Count(); ++i)
        if ((*stored[i])["name"]->OptString("").size() < 100) wanted.push_back((*stored[i])["time"]->OptLong(-1));
    wanted.push_back(NOW);  // this start's open and login
    wanted.push_back(NOW);
    EXPECT_EQ(times, wanted);
    const int refused = (*batches[1])["logs"]->Count();
    EXPECT_TRUE(log.Contains("[LumoGameCenter] dropped 1 stored records too large for any report")) << log.Text();
    EXPECT_TRUE(log.Contains("[LumoGameCenter] dropped the " + std::to_string(refused) +
                             " records the server refused: too old"))
        << log.Text();
    EXPECT_TRUE(log.Contains("[LumoGameCenter] Report failed: HTTP/1.1 500")) << log.Text();
    EXPECT_EQ(Types(StoredQueue()), std::vector<std::string>{});
}

TEST_F(LumoGameCenterTest, TheAliveMarkComesAfterTenSecondsOfFramesOrAtAPauseOrQuitAndOnlyThenDoesAKillEndInAClose) {
    struct Case {
        const char* label;
        std::function<void()> run;
        bool marked;
    } cases[] = {
        {"a session just opened", [] {}, false},
        {"9.5 s of frames", [this] { TickSeconds(9.5f); }, false},
        {"10.5 s of frames", [this] { TickSeconds(10.5f); }, true},
        {"a pause", [] { Engine::Device::NotifyPause(true); }, true},
        {"a quit", [] { Engine::Device::NotifyQuit(); }, true},
    };
    for (const auto& c : cases) {
        LumoGameCenter::Reset();
        PlayerPrefs::DeleteAll();
        Start("");
        c.run();
        EXPECT_EQ(PlayerPrefs::GetString(LumoGameCenter::PREF_ALIVE).empty(), !c.marked) << c.label;
        // The process is killed; it starts again a minute later.
        std::string first = LumoGameCenter::sessionID();
        Kill();
        Engine::Clock::Advance(60'000);
        Start("");
        auto types = Types(LumoGameCenter::logList());
        EXPECT_EQ(std::count(types.begin(), types.end(), "close"), c.marked ? 1 : 0) << c.label;
        EXPECT_NE(LumoGameCenter::sessionID(), first) << c.label;
    }
}

TEST_F(LumoGameCenterTest, TheQueueKeepsTheNewestRecordsUpToItsCap) {
    // Years of starts without a backend, a few more than the store keeps.
    JArray stored;
    for (std::size_t i = 0; i < LumoGameCenter::MAX_QUEUED_LOGS + 3; ++i)
        stored.Add(SessionLog::Valid(static_cast<std::int64_t>(i), "s", "u"));
    PlayerPrefs::SetString(LumoGameCenter::PREF_SE_LOG, stored.ToString());
    Engine::LogCapture log;
    Start("");  // no backend: everything stays queued
    EXPECT_EQ(LumoGameCenter::logList().size(), LumoGameCenter::MAX_QUEUED_LOGS);
    EXPECT_EQ(StoredQueue()->Count(), static_cast<int>(LumoGameCenter::MAX_QUEUED_LOGS));
    // The three oldest went at the start, then one for the session's open and one for its login.
    EXPECT_EQ((*LumoGameCenter::logList().front())["time"]->OptLong(-1), 5);
    EXPECT_EQ(Types(LumoGameCenter::logList()).back(), "login");
    EXPECT_TRUE(log.Contains("the log queue is full (20000 records); dropped the 3 oldest")) << log.Text();
    EXPECT_TRUE(log.Contains("the log queue is full (20000 records); dropped the 1 oldest")) << log.Text();
}

TEST_F(LumoGameCenterTest, AnUnreadableStoredQueueIsKeptAsideAndStrayElementsDropped) {
    struct Case {
        const char* stored;
        std::vector<std::string> kept;
        bool setAside;
    } cases[] = {
        {R"([{"type":"valid","sid":"x","time":1},7,"open",[],{"type":"login"}])", {"valid", "login", "open"}, false},
        {R"([{"type":"valid")", {"open"}, true},
        {R"({"type":"valid"})", {"open"}, true},
    };
    for (const auto& c : cases) {
        LumoGameCenter::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(LumoGameCenter::PREF_SE_LOG, c.stored);
        LumoGameCenter::Init(config);
        EXPECT_EQ(Types(LumoGameCenter::logList()), c.kept) << c.stored;
        EXPECT_EQ(PlayerPrefs::GetString(LumoGameCenter::PREF_SE_LOG_UNREADABLE), c.setAside ? c.stored : "") << c.stored;
    }
}

TEST_F(LumoGameCenterTest, HeartbeatsFollowTheAnsweredIntervalAndAliveMarksTheStore) {
    TestSupport::TestHttpServer server;
    server.Fixed("/api", 200, R"({"P":{"hbTime":2}})", "application/json");
    Start(server.Url(""));
    ASSERT_TRUE(TickUntil([] { return LumoGameCenter::hbInterval() == 2; }));
    ASSERT_TRUE(TickUntil([&] { return !Sent(server, "Client.Alive").empty(); }, 3));
    EXPECT_EQ((*Sent(server, "Client.Alive")[0])["sessionId"]->OptString(""), LumoGameCenter::sessionID());

    Engine::Clock::Advance(20'000);
    TickSeconds(10.5f);
    EXPECT_EQ(PlayerPrefs::GetString(LumoGameCenter::PREF_ALIVE), std::to_string(NOW + 20));
    // A pause marks the time; a resume 40 s later closes the session and opens the next.
    std::string first = LumoGameCenter::sessionID();
    Engine::Device::NotifyPause(true);
    EXPECT_EQ(PlayerPrefs::GetString(LumoGameCenter::PREF_ALIVE), std::to_string(NOW + 20));
    Engine::Clock::Advance(40'000);
    Engine::Device::NotifyPause(false);
    EXPECT_NE(LumoGameCenter::sessionID(), first);
    EXPECT_EQ(Types(LumoGameCenter::logList()), (std::vector<std::string>{"close", "open"}));
}

TEST_F(LumoGameCenterTest, AClockThatLeapsAheadWithoutFramesEndsTheSessionAsAPauseWould) {
    Start("");
    TickSeconds(10.5f);  // long enough for an alive mark
    std::string first = LumoGameCenter::sessionID();
    Engine::Clock::Advance(25'000);
    Tick();
    EXPECT_EQ(LumoGameCenter::sessionID(), first) << "25 s is within the session";
    // The machine slept: the next thing the game sees is a pause, half a minute on.
    Engine::Clock::Advance(31'000);
    Engine::Device::NotifyPause(true);
    EXPECT_NE(LumoGameCenter::sessionID(), first);
    EXPECT_EQ(Types(LumoGameCenter::logList()), (std::vector<std::string>{"open", "login", "close", "open"}));
    EXPECT_EQ((*LumoGameCenter::logList()[2])["sid"]->OptString(""), first);
    EXPECT_EQ(PlayerPrefs::GetString(LumoGameCenter::PREF_ALIVE), std::to_string(NOW + 56));
}

TEST_F(LumoGameCenterTest, FeedbackAddressAndRedPoint) {
    TestSupport::TestHttpServer server;
    LumoGameCenter::SetBaseUrl(server.Url("/"));
    config->udid = "id&uid=admin";
    LumoGameCenter::Init(config);
    LumoGameCenter::SetAccount("player 1", "none");
    EXPECT_EQ(LumoGameCenter::FeedBackURL(),
              server.Url("/feedback?appId=51B92A02C99C265B79FA29B3FF25F007&udid=id%26uid%3Dadmin&uid=player%201"));
    EXPECT_EQ(LumoGameCenter::CheckUpdateURL(), server.Url("/api/update/check"));

    struct Case {
        int status;
        const char* body;
        bool lit;
    } cases[] = {
        {200, R"({"P":true})", true}, {200, R"({"P":"true"})", true}, {200, R"({"P":false})", false},
        {200, R"({"P":{}})", false},  {200, R"({"E":"no"})", false},  {500, "", false},
    };
    for (const auto& c : cases) {
        server.Fixed("/api", c.status, c.body, "application/json");
        std::optional<bool> lit;
        LumoGameCenter::CheckFeedbackRedPoint("ignored", [&](bool on) { lit = on; });
        ASSERT_TRUE(TickUntil([&] { return lit.has_value(); }, 20)) << c.body;
        EXPECT_EQ(*lit, c.lit) << c.body;
    }
    auto asked = Sent(server, "Feedback.RedPoint");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0]->ToString(), R"({"appId":"51B92A02C99C265B79FA29B3FF25F007","udid":"id&uid=admin","uid":"player 1"})");
}

TEST(LumoGameCenterAddress, OnlyHttpAddressesAreTaken) {
    struct Case {
        const char* url;
        const char* base;  // null: refused
    } cases[] = {
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765"}, {"https://api.example.com/v1//", "https://api.example.com/v1"},
        {"ftp://host", nullptr}, {"http://", nullptr}, {"http:///api", nullptr}, {"http://a b", nullptr},
        {"127.0.0.1:8765", nullptr},
    };
    for (const auto& c : cases) {
        LumoGameCenter::BASE_URL() = "unchanged";
        EXPECT_EQ(LumoGameCenter::SetBaseUrl(c.url), c.base != nullptr) << c.url;
        EXPECT_EQ(LumoGameCenter::BASE_URL(), c.base ? c.base : "unchanged") << c.url;
    }
    LumoGameCenter::Reset();
}

}  // namespace
}  // namespace BackendTest
