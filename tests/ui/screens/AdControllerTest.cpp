#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/time/Time.h"
#include "game/StaticData.h"
#include "infra/security/PrefsAES.h"
#include "services/ads/LumoAds.h"
#include "services/ads/RecordingAds.h"
#include "ui/screens/AdController.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/AudioManager.h"

namespace HallTest {

using LumoPlugin::LumoAds;

// The idle advert on the real first scene, with frames of a quarter second so that
// sixty seconds are exactly 240 frames.
class AdControllerTest : public HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        NewRun();
    }
    // A fresh run on a fresh store; `stored` runs on the store before the game starts.
    void NewRun(const std::function<void()>& stored = {}) {
        host.reset();
        Engine::TestHostSettings settings;
        settings.frameTime = 0.25f;
        host = std::make_unique<Engine::TestHost>(settings);
        ads = std::make_shared<AdsTest::RecordingAds>();
        LumoAds::UseJavaClass([this] { return ads; });
        LumoAds::Reset();
        Game::GameServices::Ins().InitAds = [] { LumoAds::Ins().Init(); };
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");
        if (stored) stored();
        Start();
        Controller().ResetIdleShowInterTime(false);
    }
    void TearDown() override {
        LumoAds::Reset();
        LumoAds::UseJavaClass(nullptr);
        Engine::Time::SetTimeScale(1);
        HallTestBase::TearDown();
    }

    UI::AdController& Controller() const { return *host->GetWorld().FindObjectOfType<UI::AdController>(); }
    long IdleAdverts() const {
        return std::count_if(ads->calls.begin(), ads->calls.end(),
                             [](const std::string& c) { return c.rfind("showInter normal_idle ", 0) == 0; });
    }
    bool MusicMuted() const {
        return UI::AudioManager::Ins()->MusicPlayer->GetComponent<Engine::AudioSource>()->mute;
    }

    std::shared_ptr<AdsTest::RecordingAds> ads;
};

TEST_F(AdControllerTest, SixtySecondsWithoutInputShowOneIdleAdvertUnlessInputCameAFrameBefore) {
    struct Case {
        const char* name;
        int touchAtFrame;  // -1: none
        long adverts;
    } cases[] = {{"untouched", -1, 1}, {"a touch one frame before", 239, 0}};
    for (const auto& c : cases) {
        Controller().ResetIdleShowInterTime(false);
        long before = IdleAdverts();
        for (int frame = 1; frame <= 240; ++frame) {
            if (frame == c.touchAtFrame) {
                // Press and release take a frame each; the release frame still counts as held.
                host->Press({20, 20});
                host->Release({20, 20});
                frame += 1;
            } else {
                host->Step();
            }
        }
        EXPECT_EQ(IdleAdverts() - before, c.adverts) << c.name;
        EXPECT_EQ(Controller().IdleTime(), 0) << c.name << ": the timer starts again";
    }
    EXPECT_TRUE(host->Logged("无操作90秒弹出插屏广告.."));
}

TEST_F(AdControllerTest, TheIdleAdvertMutesTheMusicUntilItEnds) {
    host->Step(240);
    ASSERT_EQ(IdleAdverts(), 1);
    ads->Answer(ads->lastStart, "{}");
    host->Step();
    EXPECT_TRUE(MusicMuted());
    // While it shows, another idle stretch asks for nothing.
    host->Step(240);
    EXPECT_EQ(IdleAdverts(), 1);
    ads->Answer(ads->lastFinish, "{}");
    host->Step();
    EXPECT_FALSE(MusicMuted());
}

TEST_F(AdControllerTest, ARewardedVideoInProgressHoldsTheIdleAdvertBack) {
    Game::StaticData::SetIsShowVideo(true);
    Engine::LogCapture log;
    host->Step(240);
    EXPECT_EQ(IdleAdverts(), 0);
    EXPECT_TRUE(log.Contains("无操作90秒弹出插屏广告..")) << "the timer still fires";
    EXPECT_EQ(Controller().IdleTime(), 0);
}

TEST_F(AdControllerTest, AVideoCutShortWhenTheLastRunEndedHoldsNothingBack) {
    Engine::LogCapture log;
    NewRun([] { Game::StaticData::SetIsShowVideo(true); });
    EXPECT_FALSE(Game::StaticData::IsShowVideo());
    EXPECT_TRUE(log.Contains("the last run ended during a video; isShowVideo cleared")) << log.Text();
    host->Step(240);
    EXPECT_EQ(IdleAdverts(), 1);
}

TEST_F(AdControllerTest, TheTimerStandsStillWhileTheAppIsAway) {
    host->Step(200);
    Engine::Device::NotifyPause(true);
    host->Step(400);
    EXPECT_EQ(IdleAdverts(), 0);
    Engine::Device::NotifyPause(false);
    host->Step(40);
    EXPECT_EQ(IdleAdverts(), 1);
}

TEST_F(AdControllerTest, TheDelayInForceFollowsWhereThePlayerIs) {
    Controller().ResetIdleShowInterTime(true);
    EXPECT_TRUE(Controller().inGame);
    host->Step(479);
    EXPECT_EQ(IdleAdverts(), 0);
    host->Step();
    EXPECT_EQ(IdleAdverts(), 1) << "120 seconds in a game";
    Controller().ResetIdleShowInterTime(false);
    EXPECT_EQ(Controller().idleShowInterTime, 60);
}

TEST_F(AdControllerTest, TheFirstEntryOfADayIsNotedAndDrawnAgainstTheProbability) {
    using LumoPlugin::Security::PrefsAES;
    struct Case {
        const char* stored;  // nullptr: none
        float draw;
        bool firstToday;
        bool drawnOut;
    } cases[] = {
        {nullptr, 0.9f, true, true},   {"2025-12-31", 0.9f, true, true}, {"garbage", 0.1f, true, false},
        {"2026-1-1", 0.9f, false, false},
    };
    UI::AdController& ad = Controller();
    ad.firstEnterGameInterProbability = 0.3f;
    for (const auto& c : cases) {
        if (c.stored) PrefsAES::SetString(UI::AdController::LAST_ENTER_GAME_DATE_KEY, c.stored);
        else PrefsAES::DeleteKey(UI::AdController::LAST_ENTER_GAME_DATE_KEY);
        ad.random = [draw = c.draw] { return draw; };
        Engine::LogCapture log;
        size_t calls = ads->calls.size();
        ad.ShowInterForEnterGame("first_enter");
        EXPECT_EQ(log.Contains("今天第一次进入游戏"), c.firstToday) << (c.stored ? c.stored : "none");
        EXPECT_EQ(log.Contains("概率随机到不弹出广告"), c.drawnOut) << (c.stored ? c.stored : "none");
        EXPECT_EQ(PrefsAES::GetString(UI::AdController::LAST_ENTER_GAME_DATE_KEY), "2026-1-1");
        EXPECT_EQ(ads->calls.size(), calls) << "no advert either way";
    }
}

}  // namespace HallTest
