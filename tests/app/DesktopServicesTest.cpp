/*
 * Runs the game's services as the desktop build wires them, with local implementations of
 * statistics, sharing and the game center. The fixture swaps process-wide state for fresh state
 * before each test and puts it back afterwards. Calls go in through S(), and Frame() then runs the
 * work queued for the main thread. Results are read where they land: a file, the device's last
 * shared text or a callback.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/Services.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/support/TempDir.h"
#include "services/GameServices.h"
#include "services/client/Client.h"
#include "services/client/LocalAnalytics.h"
#include "services/client/LocalGameCenter.h"
#include "services/client/NativeModule.h"

namespace {

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        // Read before the next line replaces it, so TearDown can put the earlier folder back.
        _data = Engine::Paths::PersistentDataPath();
        Engine::Paths::SetPersistentDataPath(data.Path());
        Engine::PlayerPrefs::Use(std::make_shared<Engine::MemoryPreferenceStore>());
        Engine::MainThread::Clear();
        Engine::Device::Reset();
        world.MakeCurrent();
        Game::GameServices::Reset();
        Wordgrove::UseDesktopPlatform();
    }
    void TearDown() override {
        // The objects go first, while the services, device and preferences of this test are still
        // in place.
        world.Clear();
        Game::GameServices::Reset();
        GameClient::LocalGameCenter::Ins().SetSignInOutcome(std::nullopt);
        Engine::MainThread::Clear();
        Engine::Device::Reset();
        Engine::PlayerPrefs::Use(nullptr);
        // The temporary folder still exists here: members are destroyed only after TearDown
        // returns.
        Engine::Paths::SetPersistentDataPath(_data);
        Engine::Log::SetQuiet(false);
    }
    Game::GameServices& S() { return Game::GameServices::Ins(); }
    // Work posted to the main thread runs first, so the objects' update already sees its effects.
    void Frame() {
        Engine::MainThread::Drain();
        world.Update();
    }

    TestSupport::TempDir data;
    Engine::World world;

private:
    std::string _data;
};

TEST_F(DesktopServicesTest, StatisticsFromTheGameFlowReachTheLocalAnalytics) {
    GameClient::NativeModule::InsType() = "DesktopNativePlugin";
    GameClient::Client::Create()->Init({});
    Frame();

    // Capturing starts after the client's start-up, so only lines logged by the three events are
    // searched.
    Engine::LogCapture log;
    S().StatEvent("进入关卡", {{"关卡", "3"}});
    S().StatEvent("点击提示", {});
    // A name without a known event is logged and not written, so three calls leave two lines in
    // the file.
    S().StatEvent("no such event", {{"a", "b"}});

    std::ifstream in(GameClient::LocalAnalytics::FilePath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("params":{"关卡":"3"})"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].find("params"), std::string::npos) << "the hint event has no map: " << lines[1];
    EXPECT_TRUE(log.Contains("unknown statistics event no such event"));
}

TEST_F(DesktopServicesTest, ShareCopiesTextAndLinkToTheClipboard) {
    struct Case {
        const char* link;
        const char* shared;
    } cases[] = {
        {"https://example.com/get", "This game is awesome, let's play together. https://example.com/get"},
        {"", "This game is awesome, let's play together."},
    };
    // With an empty link the message is shared alone, without the joining space.
    for (auto [link, shared] : cases) {
        S().Share("This game is awesome, let's play together.", link);
        EXPECT_EQ(Engine::Device::LastShared(), shared);
    }
}

TEST_F(DesktopServicesTest, SignInThenScoresAndTheLeaderboardPanel) {
    std::vector<std::vector<std::string>> overlays;
    S().Overlay = [&](const std::vector<std::string>& paths) { overlays.push_back(paths); };
    GameClient::LocalGameCenter::Ins().SetSignInOutcome(true);

    EXPECT_FALSE(S().IsSignedIn());
    // Empty until the callback runs, so an answer that never came differs from a refusal.
    std::optional<bool> signedIn;
    S().SignIn([&](bool ok) { signedIn = ok; });
    Frame();
    EXPECT_EQ(signedIn, true);
    EXPECT_TRUE(S().IsSignedIn());

    // Starting empty makes a callback that never ran fail the check, and a refused score shows its
    // error text.
    std::string answer;
    S().SubmitScore("MaxLevel", 8, [&](bool ok, const std::string& error) { answer = ok ? "ok" : error; });
    Frame();
    EXPECT_EQ(answer, "ok");
    auto scores = S().LeaderboardScores("MaxLevel");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 8);

    S().ShowLeaderboard();
    // One call carrying both paths is expected, the background block before the panel.
    EXPECT_EQ(overlays, (std::vector<std::vector<std::string>>{{"UI/AlphaBGBlock", "UI/LeaderboardPanel"}}));
}

}  // namespace
