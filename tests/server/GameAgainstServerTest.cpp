#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/support/TempDir.h"
#include "engine/support/TestHttpServer.h"
#include "server/ServerProcess.h"

#ifndef WG_GAME_PATH
#error "WG_GAME_PATH names the game binary"
#endif

namespace {

using namespace std::chrono_literals;

// The game, headless, against a backend address, until it is killed.
class Game {
public:
    Game(const std::string& dataDir, const std::string& backend) {
        std::vector<std::string> args{"--headless", "--data-dir", dataDir, "--backend", backend};
        _pid = TestSupport::Spawn(WG_GAME_PATH, args, _out, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    }
    ~Game() { Kill(); }
    void Kill() {
        if (_pid > 0) kill(_pid, SIGKILL);
        TestSupport::Reap(_pid, _out);
    }

private:
    pid_t _pid = -1;
    int _out = -1;
};

bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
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
        stats = TestSupport::ServerStats(backendData.Path())->ToString();
        return stats.find("\"login\":2") != std::string::npos;
    })) << stats;
    std::this_thread::sleep_for(500ms);  // anything sent twice would have arrived by now
    stats = TestSupport::ServerStats(backendData.Path())->ToString();
    // The in-flight open and login, and the second start's login: one session, nothing twice.
    EXPECT_EQ(stats.substr(0, stats.find(",\"alive\"")),
              R"({"sessions":1,"records":{"open":1,"close":0,"login":2,"valid":0})");
}

}  // namespace
