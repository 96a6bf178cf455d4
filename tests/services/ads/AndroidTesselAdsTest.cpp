#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/jni/JavaObject.h"
#include "engine/support/TestJvm.h"
#include "json/Json.h"
#include "services/ServicesFixture.h"
#include "services/ads/AndroidTesselAds.h"
#include "services/ads/LumoAds.h"

namespace {

using Engine::JavaObject;
using Engine::JavaValue;
using LumoPlugin::AndroidTesselAds;
using LumoPlugin::LumoAds;

// LumoAds over the stand-in Java side of tests/java/com/tessel/TesselAds.java.
class AndroidTesselAdsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        ASSERT_TRUE(TestSupport::StartTestJvm());
        Side("reset");
        LumoAds::UseJavaClass(&AndroidTesselAds::Ins);
        LumoAds::Reset();
    }
    void TearDown() override {
        LumoAds::Reset();
        LumoAds::UseJavaClass(nullptr);
        ServicesFixture::TearDown();
    }

    static Engine::JavaResult Side(const char* method, const char* signature = "()V", std::vector<JavaValue> args = {}) {
        return JavaObject::CallStatic(AndroidTesselAds::JAVA_CLASS, method, signature, args);
    }
    static std::vector<std::string> Lines(const char* method) {
        std::string text = Side(method, "()Ljava/lang/String;").String().value_or("(failed)");
        std::vector<std::string> lines;
        for (std::size_t start = 0; !text.empty() && start <= text.size();) {
            std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    static void Await() { ASSERT_TRUE(Side("awaitAnswers").ok); }

    LumoAds::Callback Record(const std::string& name) {
        return [this, name](LumoAds::Json json) {
            seen.push_back(name + " " + (json ? std::string((*json)["Status"]->OptBool(false) ? "paid" : "unpaid") : "null"));
        };
    }
    std::vector<std::string> seen;
};

TEST_F(AndroidTesselAdsTest, StartUpHandsJavaTheProxyAndBannerCallsReachIt) {
    LumoAds& ads = LumoAds::Ins();
    ASSERT_NE(ads.ins, nullptr);
    ads.Init();
    ads.ShowBanner();
    ads.HideBanner();
    EXPECT_TRUE(ads.IsVideoReady());
    Side("setVideoReady", "(Z)V", {false});
    EXPECT_FALSE(ads.IsVideoReady());
    EXPECT_EQ(Lines("calls"), (std::vector<std::string>{"setCallback com.wordgrove.bridge.TesselAdsDelegate", "initAd",
                                                         "showBanner", "hideBanner", "isVideoReady", "isVideoReady"}));
}

TEST_F(AndroidTesselAdsTest, AVideoAndAnInterstitialStartAndFinishFromJavaThreads) {
    LumoAds& ads = LumoAds::Ins();
    ads.Init();
    Side("setShowMillis", "(J)V", {std::int64_t{5}});
    ads.ShowVideo("hallBoard_freeDiamond", Record("video start"), Record("video finish"));
    ads.ShowInter("last_level", Record("inter start"), Record("inter finish"));
    Await();
    EXPECT_TRUE(seen.empty()) << "answers wait for the main thread";
    Frame();
    EXPECT_EQ(seen.size(), 4u);
    // The two shows overlap on the Java side; each one's start comes before its finish.
    auto at = [&](const std::string& s) { return std::find(seen.begin(), seen.end(), s) - seen.begin(); };
    EXPECT_LT(at("video start unpaid"), at("video finish paid"));
    EXPECT_LT(at("inter start unpaid"), at("inter finish paid"));
    EXPECT_FALSE(ads.InInter());
    auto calls = Lines("calls");
    EXPECT_EQ(calls[calls.size() - 2], "showVideo hallBoard_freeDiamond 1 2");
    EXPECT_EQ(calls.back(), "showInter last_level 3 4");

    Side("setVideoPays", "(Z)V", {false});
    seen.clear();
    ads.ShowVideo("dailyBonus", nullptr, Record("finish"));
    Await();
    Frame();
    EXPECT_EQ(seen, std::vector<std::string>{"finish unpaid"});
}

TEST_F(AndroidTesselAdsTest, ConsecutiveIdsAnsweredFromTwoThreadsAtOnceAreHandledInArrivalOrder) {
    LumoAds& ads = LumoAds::Ins();
    ads.Init();
    Side("setHoldAnswers", "(Z)V", {true});
    std::vector<std::int32_t> starts, finishes;
    for (int i = 0; i < 30; ++i) {
        ads.ShowVideo("diamondNotEnough", Record(std::to_string(ads.cbID + 1)), Record(std::to_string(ads.cbID + 2)));
        starts.push_back(ads.cbID - 1);
        finishes.push_back(ads.cbID);
    }
    EXPECT_EQ(finishes.back(), 60) << "start and finish of each show take consecutive ids";

    // Two Java threads answer every start and every finish, interleaved as they race.
    std::string startList, finishList;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        startList += (i ? "," : "") + std::to_string(starts[i]);
        finishList += (i ? "," : "") + std::to_string(finishes[i]);
    }
    ASSERT_TRUE(Side("answerFromTwoThreads", "(Ljava/lang/String;Ljava/lang/String;)V", {startList, finishList}).ok);
    EXPECT_TRUE(seen.empty());
    Frame();

    std::vector<std::string> expected;
    for (const std::string& id : Lines("answers"))
        expected.push_back(id + (std::stoi(id) % 2 ? " unpaid" : " paid"));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.size(), 60u);
    EXPECT_FALSE(ads.HasPending());
}

TEST_F(AndroidTesselAdsTest, AShowJavaRefusesFinishesUnpaidNextFrame) {
    LumoAds& ads = LumoAds::Ins();
    ads.Init();
    Side("throwFrom", "(Ljava/lang/String;)V", {std::string("showVideo")});
    Engine::LogCapture log;
    ads.ShowVideo("UnlockTheme", Record("start"), Record("finish"));
    EXPECT_TRUE(seen.empty());
    Frame();
    EXPECT_EQ(seen, std::vector<std::string>{"finish unpaid"});
    EXPECT_TRUE(log.Contains("[Java] com.tessel.TesselAds.showVideo(Ljava/lang/String;II)V threw java.lang.IllegalStateException"))
        << log.Text();

    Side("throwFrom", "(Ljava/lang/String;)V", {std::string("isVideoReady")});
    EXPECT_FALSE(ads.IsVideoReady());
}

TEST_F(AndroidTesselAdsTest, WithoutASingletonNothingIsCalled) {
    Side("setNullSingleton", "(Z)V", {true});
    LumoAds::Reset();
    Engine::LogCapture log;
    LumoAds& ads = LumoAds::Ins();
    ads.Init();
    ads.ShowVideo("dailyBonus", Record("start"), Record("finish"));
    Frame();
    EXPECT_EQ(ads.ins, nullptr);
    EXPECT_TRUE(log.Contains("create LumoAds\nins is null\n")) << log.Text();
    EXPECT_TRUE(seen.empty());
    Side("setNullSingleton", "(Z)V", {false});
    EXPECT_EQ(Lines("calls"), std::vector<std::string>{});
}

}  // namespace
