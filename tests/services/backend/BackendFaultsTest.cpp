#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/backend/BackendFixture.h"
#include "engine/support/TempDir.h"
#include "server/ServerProcess.h"

namespace BackendTest {
namespace {

using namespace std::chrono_literals;
using TestSupport::HttpConnection;
using TestSupport::HttpRequestRecord;
using TestSupport::TestHttpServer;

class BackendFaultsTest : public BackendFixture {
protected:
    // Waits until the backend's store holds exactly these counts; stats are read while it serves.
    ::testing::AssertionResult Stored(const std::string& data, const std::string& records) {
        std::string stats;
        TickUntil(
            [&] {
                if (!Idle()) return false;
                stats = TestSupport::ServerStats(data)->ToString();
                return stats.find(records) != std::string::npos;
            },
            300);
        if (stats.find(records) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "stored " << stats << ", wanted " << records;
    }
    static std::string Counts(int sessions, int open, int close, int login, int valid) {
        return "{\"sessions\":" + std::to_string(sessions) + ",\"records\":{\"open\":" + std::to_string(open) +
               ",\"close\":" + std::to_string(close) + ",\"login\":" + std::to_string(login) +
               ",\"valid\":" + std::to_string(valid) + "}";
    }
    static int FreePort() {
        TestHttpServer probe;
        return probe.Port();
    }
};

TEST_F(BackendFaultsTest, EveryRecordReachesTheStoreOnceWhateverTheBackendDidMeanwhile) {
    struct Case {
        const char* label;
        std::function<void(TestHttpServer&)> fault;  // empty: nothing listens
    } cases[] = {
        {"down", {}},
        {"never answers", [](TestHttpServer& s) { s.Route("/api", [](const HttpRequestRecord&, HttpConnection& c) { c.Wait(120s); }); }},
        {"a byte a second",
         [](TestHttpServer& s) {
             s.Route("/api", [](const HttpRequestRecord&, HttpConnection& c) {
                 if (!c.Send("HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\n")) return;
                 while (c.Send("{") && c.Wait(1s)) {
                 }
             });
         }},
        {"500", [](TestHttpServer& s) { s.Fixed("/api", 500, R"({"P":{}})", "application/json"); }},
        {"not an object", [](TestHttpServer& s) { s.Fixed("/api", 200, R"(["P", {"hbTime": 1}])", "application/json"); }},
        {"10 MiB", [](TestHttpServer& s) { s.Large("/api", 10 << 20); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LumoGameCenter::Reset();
        Engine::PlayerPrefs::DeleteAll();
        TestSupport::TempDir data;
        int port;
        {
            std::unique_ptr<TestHttpServer> fault;
            if (c.fault) {
                fault = std::make_unique<TestHttpServer>();
                c.fault(*fault);
                port = fault->Port();
            } else {
                port = FreePort();
            }
            Engine::LogCapture log;
            Start("http://127.0.0.1:" + std::to_string(port));
            LumoGameCenter::SetTodayValid();
            ASSERT_TRUE(TickUntil([&] { return log.Contains("[LumoGameCenter] Report"); }, 60)) << log.Text();
            for (int i = 0; i < 2; ++i) {
                Engine::Clock::Advance(1000);
                LumoGameCenter::SetTodayValid();
                Tick();
            }
            EXPECT_EQ(Types(StoredQueue()).size(), 5u) << "queued once each, in flight or not";
        }
        // The backend comes back on the same address.
        TestSupport::ServerProcess backend(data.Path(), port);
        EXPECT_TRUE(Stored(data.Path(), Counts(1, 1, 0, 1, 3)));
        EXPECT_EQ(Types(StoredQueue()), std::vector<std::string>{});
    }
}

TEST_F(BackendFaultsTest, ABackendRestartedMidRunLosesNothingAndStoresNothingTwice) {
    TestSupport::TempDir data;
    auto backend = std::make_unique<TestSupport::ServerProcess>(data.Path());
    int port = backend->Port();
    Start(backend->Url());
    ASSERT_TRUE(Stored(data.Path(), Counts(1, 1, 0, 1, 0)));

    backend.reset();
    for (int i = 0; i < 3; ++i) {
        Engine::Clock::Advance(1000);
        LumoGameCenter::SetTodayValid();
        TickSeconds(1);
    }
    EXPECT_FALSE(Idle());
    backend = std::make_unique<TestSupport::ServerProcess>(data.Path(), port);
    EXPECT_TRUE(Stored(data.Path(), Counts(1, 1, 0, 1, 3)));
}

TEST_F(BackendFaultsTest, ABatchStoredWhoseAnswerNeverArrivedIsNotStoredAgain) {
    TestSupport::TempDir data;
    TestSupport::ServerProcess backend(data.Path());
    Start(backend.Url());
    LumoGameCenter::SetTodayValid();
    // The report goes out and is stored, but the process dies before its answer is read.
    Tick();
    ASSERT_TRUE(LumoGameCenter::sendingList().has_value());
    for (int i = 0; i < 2000 && TestSupport::ServerStats(data.Path())->ToString().find("\"valid\":1") == std::string::npos; ++i) {
        Engine::WebRequests::Pump();
        std::this_thread::sleep_for(2ms);
    }
    std::string stored = Engine::PlayerPrefs::GetString(LumoGameCenter::PREF_SE_LOG);
    Engine::Object::DestroyImmediate(LumoPlugin::Http::HttpManager::ins()->GetObject());
    Engine::Object::DestroyImmediate(LumoGameCenter::Ins()->GetObject());
    Kill();
    Engine::PlayerPrefs::SetString(LumoGameCenter::PREF_SE_LOG, stored);
    EXPECT_EQ(Types(StoredQueue()), (std::vector<std::string>{"open", "login", "valid"}));

    Engine::Clock::Advance(5000);
    Start(backend.Url());
    EXPECT_TRUE(Stored(data.Path(), Counts(1, 1, 0, 2, 1)));
}

}  // namespace
}  // namespace BackendTest
