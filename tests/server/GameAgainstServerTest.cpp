#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/support/TempDir.h"
#include "engine/support/TestHttpServer.h"
#include "json/JArray.h"
#include "json/JObject.h"
#include "server/ServerProcess.h"
#include "services/backend/LumoGameCenter.h"
#include "services/backend/SessionLog.h"

#ifndef WG_GAME_PATH
#error "WG_GAME_PATH names the game binary"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using LumoPlugin::LumoGameCenter;
using LumoPlugin::SessionLog;
using LumoPlugin::Data::Json::JArray;
using LumoPlugin::Data::Json::JObject;

constexpr const char* NOW = "2026-12-24T10:00:00";

// The game, headless, against a backend address, until it ends or is killed; its log stays in
// its data folder.
class Game {
public:
    Game(const std::string& dataDir, const std::string& backend, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--data-dir", dataDir, "--backend", backend};
        args.insert(args.end(), extra.begin(), extra.end());
        _pid = TestSupport::Spawn(WG_GAME_PATH, args, _out, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, true);
    }
    ~Game() { Kill(); }
    void Kill() {
        if (_pid > 0) kill(_pid, SIGKILL);
        TestSupport::Reap(_pid, _out);
    }
    // Until it prints a line that starts with `prefix`; false when it ended or the time ran out first.
    bool Printed(const std::string& prefix, std::chrono::seconds limit = 120s) {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            pollfd p{_out, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(_out, &c, 1) != 1) return false;
            if (c != '\n') {
                _line.push_back(c);
                continue;
            }
            bool found = _line.rfind(prefix, 0) == 0;
            _line.clear();
            if (found) return true;
        }
        return false;
    }
    // Its exit status once it ends by itself.
    int Wait() {
        char buffer[4096];
        while (read(_out, buffer, sizeof buffer) > 0) {
        }
        return TestSupport::Reap(_pid, _out);
    }

private:
    pid_t _pid = -1;
    int _out = -1;
    std::string _line;
};

bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

// The backend's record counts, without the heartbeats and feedback that follow them.
std::string Records(const std::string& backendData) {
    std::string stats = TestSupport::ServerStats(backendData)->ToString();
    return stats.substr(0, stats.find(",\"alive\""));
}

std::string Script(const fs::path& folder, const std::string& lines) {
    fs::path file = folder / "play.script";
    std::ofstream(file) << lines;
    return file.string();
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameAgainstServer, AGameKilledWithABatchInFlightDeliversItOnceAtItsNextStart) {
    TestSupport::TempDir game, backendData;
    int port;
    {
        TestSupport::TestHttpServer silent;
        silent.Route("/api", [](const TestSupport::HttpRequestRecord&, TestSupport::HttpConnection& c) { c.Wait(120s); });
        port = silent.Port();
        Game first(game.Path(), silent.Url(""));
        ASSERT_TRUE(Eventually([&] { return !silent.Requests().empty(); })) << "the first report never went out";
        first.Kill();
    }
    TestSupport::ServerProcess backend(backendData.Path(), port);
    std::string stats;
    Game second(game.Path(), backend.Url());
    ASSERT_TRUE(Eventually([&] {
        stats = Records(backendData.Path());
        return stats.find("\"login\":2") != std::string::npos;
    })) << stats;
    std::this_thread::sleep_for(500ms);  // anything sent twice would have arrived by now
    // The in-flight open and login, and the second start's own (the first left no sign of life to
    // close): nothing twice.
    EXPECT_EQ(Records(backendData.Path()), R"({"sessions":2,"records":{"open":2,"close":0,"login":2,"valid":0})");
}

TEST(GameAgainstServer, OnlyASessionThatLivedPastItsFirstAliveMarkIsClosedAtTheNextStart) {
    struct Case {
        const char* label;
        const char* script;  // played until it prints its state, then killed
        const char* records;
    } cases[] = {
        {"killed within its first 10 s", "state\nwait 3600\n",
         R"({"sessions":2,"records":{"open":2,"close":0,"login":2,"valid":0})"},
        {"killed after 12 s", "wait 12\nstate\nwait 3600\n",
         R"({"sessions":2,"records":{"open":2,"close":1,"login":2,"valid":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TestSupport::TempDir game, backendData;
        TestSupport::ServerProcess backend(backendData.Path());
        {
            Game first(game.Path(), backend.Url(), {"--now", NOW, "--script", Script(game.Path(), c.script)});
            ASSERT_TRUE(first.Printed("state: "));
            first.Kill();
        }
        // Two minutes later, long past the half minute a session outlives its last sign of life.
        Game second(game.Path(), backend.Url(), {"--now", "2026-12-24T10:02:00"});
        std::string records;
        ASSERT_TRUE(Eventually([&] {
            records = Records(backendData.Path());
            return records.find("\"login\":2") != std::string::npos;
        })) << records;
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(Records(backendData.Path()), c.records);
    }
}

TEST(GameAgainstServer, AReportTheServerRefusesIsDroppedWithALogLineAndNeverSentAgain) {
    TestSupport::TempDir game;
    TestSupport::TestHttpServer backend;
    std::atomic<int> reports{0};
    backend.Route("/api", [&](const TestSupport::HttpRequestRecord& request, TestSupport::HttpConnection& c) {
        if (TestSupport::FormField(request.body, "A") != "Client.Report")
            c.Send(TestSupport::TestHttpServer::Answer(200, R"({"P":true})", "application/json"));
        else if (reports++ == 0)
            c.Send(TestSupport::TestHttpServer::Answer(200, R"({"E":"unknown app"})", "application/json"));
        else
            c.Send(TestSupport::TestHttpServer::Answer(200, R"({"P":{"hbTime":0}})", "application/json"));
    });
    // The first start's open and login are refused; five seconds on (the first retry came after
    // two), a clean quit; a start two minutes later reports the close and its own session.
    std::string refused = Script(game.Path(), "wait 5\nlog dropped the 2 records the server refused: unknown app\n");
    ASSERT_EQ(Game(game.Path(), backend.Url(""), {"--now", NOW, "--script", refused}).Wait(), 0)
        << Slurp(fs::path(game.Path()) / "wordgrove.log");
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(Game(game.Path(), backend.Url(""), {"--now", "2026-12-24T10:02:00", "--script", Script(game.Path(), "wait 5\n")})
                  .Wait(),
              0);

    std::vector<std::string> sent;
    for (const auto& request : backend.Requests()) {
        if (TestSupport::FormField(request.body, "A") != "Client.Report") continue;
        auto p = JObject::OptParse(TestSupport::FormField(request.body, "P"));
        auto logs = (*p)["logs"];
        std::string types;
        for (int i = 0; i < logs->Count(); ++i) types += (types.empty() ? "" : ",") + (*(*logs)[i])["type"]->OptString("?");
        sent.push_back(types);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"open,login", "close,open,login"}));
}

// Years of starts without a backend, planted as the store would hold them, delivered by one start.
TEST(GameAgainstServer, AQueueOfTenThousandRecordsReachesTheServer) {
    TestSupport::TempDir game, backendData;
    {
        JArray queue;
        for (std::int64_t i = 0; i < 2500; ++i) {
            std::string sid = SessionLog::NewSessionId();
            std::int64_t start = 1'700'000'000 + i * 3600;
            queue.Add(SessionLog::Open(sid, start));
            queue.Add(SessionLog::Login(start, sid, "5c1d0a7e-0000-4000-8000-00000000feed", "none"));
            queue.Add(SessionLog::Valid(start + 60, sid, "5c1d0a7e-0000-4000-8000-00000000feed"));
            queue.Add(SessionLog::Close(sid, start + 300));
        }
        Engine::SqlitePreferenceStore store((fs::path(game.Path()) / Engine::SqlitePreferenceStore::FILE_NAME).string());
        store.SetString(LumoGameCenter::PREF_SE_LOG, queue.ToString());
        store.Flush();
    }
    TestSupport::ServerProcess backend(backendData.Path());
    Game player(game.Path(), backend.Url(), {"--now", NOW, "--script", Script(game.Path(), "wait 3600\n")});
    const std::string all = R"({"sessions":2501,"records":{"open":2501,"close":2500,"login":2501,"valid":2500})";
    std::string records;
    EXPECT_TRUE(Eventually([&] { return (records = Records(backendData.Path())) == all; }, 120s)) << records;
    player.Kill();
    Engine::SqlitePreferenceStore store((fs::path(game.Path()) / Engine::SqlitePreferenceStore::FILE_NAME).string());
    std::string left = store.GetString(LumoGameCenter::PREF_SE_LOG);
    EXPECT_TRUE(left == "[]") << "still queued: " << left.substr(0, 300);
}

}  // namespace
