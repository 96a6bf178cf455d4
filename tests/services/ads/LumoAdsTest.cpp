#include <gmock/gmock.h>

#include <thread>

#include "json/Json.h"
#include "services/ServicesFixture.h"
#include "services/ads/LumoAds.h"
#include "services/ads/RecordingAds.h"

namespace AdsTest {

using LumoPlugin::LumoAds;
using testing::ElementsAre;

class LumoAdsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        plugin = std::make_shared<RecordingAds>();
        LumoAds::UseJavaClass([this] { return plugin; });
        LumoAds::Reset();
        LumoAds::Ins().Init();
        plugin->calls.clear();
    }
    void TearDown() override {
        LumoAds::Reset();
        LumoAds::UseJavaClass(nullptr);
        ServicesFixture::TearDown();
    }

    // What a callback saw: "start", "finish {...}", "finish null".
    LumoAds::Callback Record(const std::string& name) {
        return [this, name](LumoAds::Json json) { seen.push_back(json ? name + " " + json->ToString() : name + " null"); };
    }

    std::shared_ptr<RecordingAds> plugin;
    std::vector<std::string> seen;
};

TEST_F(LumoAdsTest, StartUpFindsThePluginHandsItTheProxyAndLogsEachStep) {
    LumoAds::Reset();
    Engine::LogCapture log;
    plugin->calls.clear();
    LumoAds::Ins().Init();
    EXPECT_THAT(plugin->calls, ElementsAre("setCallback", "initAd"));
    EXPECT_NE(plugin->delegate, nullptr);
    EXPECT_EQ(log.Text(), "create LumoAds\n[LumoAds]:init ads:\n[LumoAds]:setCallBack Finish:\n");
}

TEST_F(LumoAdsTest, WithoutThePluginEveryCallIsLoggedAndNothingIsWaitedFor) {
    LumoAds::UseJavaClass([] { return std::shared_ptr<LumoPlugin::TesselAds>(); });
    LumoAds::Reset();
    Engine::LogCapture log;
    LumoAds& ads = LumoAds::Ins();
    ads.Init();
    ads.ShowBanner();
    EXPECT_FALSE(ads.IsVideoReady());
    ads.ShowVideo("gameBoard_freeDiamond", Record("start"), Record("finish"));
    ads.ShowInter("last_level", Record("start"), Record("finish"));
    EXPECT_TRUE(log.Contains("create LumoAds\nins is null\n"));
    EXPECT_TRUE(log.Contains("[LumoAds]:ShowBanner"));
    EXPECT_FALSE(ads.HasPending()) << "no callback would ever come";
    EXPECT_TRUE(plugin->calls.empty());
}

TEST_F(LumoAdsTest, CallbackIdsStartAtOneAndAShowTakesTwoInARow) {
    LumoAds& ads = LumoAds::Ins();
    ads.ShowVideo("gameBoard_freeDiamond", Record("start"), Record("finish"));
    ads.ShowInter("last_level", Record("start"), Record("finish"));
    ads.ShowBanner();
    ads.HideBanner();
    EXPECT_TRUE(ads.IsVideoReady());
    EXPECT_THAT(plugin->calls, ElementsAre("showVideo gameBoard_freeDiamond 1 2", "showInter last_level 3 4", "showBanner",
                                           "hideBanner", "isVideoReady"));
    EXPECT_EQ(ads.cbID, 4);
}

TEST_F(LumoAdsTest, AnswersWaitForTheNextFrameAndComeInArrivalOrderFromAnyThread) {
    LumoAds& ads = LumoAds::Ins();
    ads.ShowVideo("a", Record("start a"), Record("finish a"));
    ads.ShowVideo("b", Record("start b"), Record("finish b"));
    // Ids 1..4; the plug-in answers from two threads, one after the other.
    std::thread first([this] {
        plugin->Answer(3, "{}");
        plugin->Answer(1, "{}");
    });
    first.join();
    std::thread second([this] {
        plugin->Answer(4, R"({"Status": true})");
        plugin->Answer(2, "not json");
        plugin->Answer(2, R"({"Status": true})");  // already answered: ignored
        plugin->Answer(99, "{}");                 // never handed out: ignored
    });
    second.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs on the plug-in's threads";
    Frame();
    EXPECT_THAT(seen, ElementsAre("start b {}", "start a {}", R"(finish b {"Status":true})", "finish a null"));
    EXPECT_FALSE(ads.HasPending());
}

TEST_F(LumoAdsTest, AnInterstitialOnScreenDropsTheNextUntilItEnds) {
    LumoAds& ads = LumoAds::Ins();
    // Both reach the plug-in: neither has started yet.
    ads.ShowInter("classic_three_times", Record("start 1"), Record("finish 1"));
    ads.ShowInter("last_level", Record("start 2"), Record("finish 2"));
    ASSERT_THAT(plugin->calls, ElementsAre("showInter classic_three_times 1 2", "showInter last_level 3 4"));
    plugin->Answer(1, "{}");
    Frame();
    EXPECT_TRUE(ads.InInter());

    ads.ShowInter("normal_idle", Record("start 3"), Record("finish 3"));
    EXPECT_EQ(plugin->calls.size(), 2u) << "dropped without a call";
    plugin->Answer(2, "{}");
    Frame();
    EXPECT_FALSE(ads.InInter());
    // The dropped one never answers; the finish ran before the flag cleared.
    EXPECT_THAT(seen, ElementsAre("start 1 {}", "finish 1 {}"));

    ads.ShowInter("normal_idle", Record("start 4"), Record("finish 4"));
    EXPECT_EQ(plugin->calls.back(), "showInter normal_idle 5 6");
}

TEST_F(LumoAdsTest, ATrackedVideoIsInVideoFromItsStartToItsFinish) {
    LumoAds& ads = LumoAds::Ins();
    ads.ShowVideoDefineInter("dailyBonus", Record("start"), Record("finish"));
    EXPECT_FALSE(ads.InVideo());
    plugin->Answer(1, "{}");
    Frame();
    EXPECT_TRUE(ads.InVideo());
    plugin->Answer(2, R"({"Status": false})");
    Frame();
    EXPECT_FALSE(ads.InVideo());
    EXPECT_THAT(seen, ElementsAre("start {}", R"(finish {"Status":false})"));
}

TEST_F(LumoAdsTest, AnswersForAnInstanceThatWasResetAreDropped) {
    LumoAds::Ins().ShowVideo("a", Record("start"), Record("finish"));
    plugin->Answer(1, "{}");
    LumoAds::Reset();
    Frame();
    EXPECT_TRUE(seen.empty());
}

}  // namespace AdsTest
