#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/TestHost.h"
#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "json/Json.h"
#include "infra/localization/LanguageStartup.h"
#include "infra/localization/LocalizationComponents.h"
#include "services/ads/AdComponents.h"
#include "services/ads/DesktopAdCard.h"
#include "services/ads/DesktopAds.h"
#include "services/ads/LumoAds.h"

namespace AdsTest {

using GameClient::DesktopAds;
using LumoPlugin::LumoAds;
using testing::ElementsAre;

// The desktop's own adverts on the real templates, answering through LumoAds from
// their own thread.
class DesktopAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        host = std::make_unique<Engine::TestHost>();
        LumoPlugin::Localization::LocalizationComponents::Register();
        GameClient::RegisterAdComponents();
        LumoPlugin::Localization::LanguageStartup::Run();
    }
    void TearDown() override {
        LumoAds::Reset();
        LumoAds::UseJavaClass(nullptr);
        plugin.reset();
        host.reset();
        Engine::Time::SetTimeScale(1);
        Engine::Log::SetQuiet(false);
    }

    LumoAds& Use(DesktopAds::Mode mode) {
        plugin = std::make_shared<DesktopAds>(mode);
        LumoAds::UseJavaClass([this] { return plugin; });
        LumoAds::Reset();
        LumoAds::Ins().Init();
        return LumoAds::Ins();
    }

    LumoAds::Callback Record(const std::string& name) {
        return [this, name](LumoAds::Json json) { seen.push_back(json ? name + " " + json->ToString() : name + " null"); };
    }
    // Answers cross the plug-in's thread and reach the game at the next frame; with
    // playOut the card first runs to its end.
    bool Answered(size_t count, bool playOut = false) {
        while (playOut && Card() && Card()->IsPlaying()) host->Step();
        host->Step();
        return seen.size() == count;
    }
    GameClient::DesktopAdCard* Card() const { return plugin->Card(); }
    std::string Countdown() const { return Card() ? Card()->countdownText->text : "<no card>"; }
    bool CloseShown() const { return Card() && Card()->closeButton->GetObject()->ActiveInHierarchy(); }

    std::unique_ptr<Engine::TestHost> host;
    std::shared_ptr<DesktopAds> plugin;
    std::vector<std::string> seen;
};

// A video closed early asks first, as advert networks' players do, and stands still while it
// asks: leaving loses the reward, resuming plays it on to the end and pays.
TEST_F(DesktopAdsTest, AVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        DesktopAds::Mode mode;
        float tapCloseAt;  // seconds; 0 leaves the card alone
        float endsBy;  // left alone
        const char* answer;  // the button tapped on the question, if any
        const char* finish;
    } cases[] = {
        {"watched", DesktopAds::Mode::Ready, 0, 5.1f, nullptr, R"(finish {"Status":true})"},
        {"closed by the player", DesktopAds::Mode::Ready, 2, 0, "LeaveBtn", R"(finish {"Status":false})"},
        {"closed, then resumed", DesktopAds::Mode::Ready, 2, 0, "ResumeBtn", R"(finish {"Status":true})"},
        {"closed by the simulated player", DesktopAds::Mode::Cancel, 0, 1.2f, nullptr, R"(finish {"Status":false})"},
    };
    for (const auto& c : cases) {
        seen.clear();
        LumoAds& ads = Use(c.mode);
        ads.ShowVideo("hallBoard_freeDiamond", Record("start"), Record("finish"));
        ASSERT_NE(Card(), nullptr) << c.name;
        EXPECT_TRUE(Card()->rewardHint->ActiveInHierarchy());
        EXPECT_TRUE(CloseShown()) << "a video can always be closed";
        ASSERT_TRUE(Answered(1)) << c.name;
        EXPECT_EQ(seen[0], "start {}");
        host->StepSeconds((c.tapCloseAt > 0 ? c.tapCloseAt : c.endsBy) - 0.3f);
        EXPECT_EQ(seen.size(), 1u) << c.name << ": not over yet";
        if (c.tapCloseAt > 0) {
            host->Click(host->ScreenCenter("DesktopAds/AdCard/CloseBtn"));
            ASSERT_TRUE(Card()->IsAsking()) << c.name;
            std::string countdown = Countdown();
            host->StepSeconds(10);
            EXPECT_EQ(seen.size(), 1u) << c.name << ": the question waits for its answer";
            EXPECT_EQ(Countdown(), countdown) << c.name << ": the video stands still meanwhile";
            host->Click(host->ScreenCenter(std::string("DesktopAds/AdCard/Leave/Panel/") + c.answer));
        }
        ASSERT_TRUE(Answered(2, true)) << c.name;
        EXPECT_EQ(seen[1], c.finish) << c.name;
        EXPECT_EQ(Card(), nullptr) << c.name;
        EXPECT_FALSE(ads.HasPending());
    }
}

TEST_F(DesktopAdsTest, AnInterstitialRunsOnRealTimeAndMayBeClosedAfterThreeSeconds) {
    LumoAds& ads = Use(DesktopAds::Mode::Ready);
    ads.ShowInter("last_level", Record("start"), Record("finish"));
    ASSERT_TRUE(Answered(1));
    EXPECT_TRUE(ads.InInter());
    EXPECT_FALSE(Card()->rewardHint->ActiveInHierarchy());
    // The game flow stops its clock behind an interstitial; the card must not stop with it.
    Engine::Time::SetTimeScale(0);
    host->StepSeconds(2.5f);
    EXPECT_FALSE(CloseShown());
    EXPECT_EQ(Countdown(), "3");
    host->StepSeconds(0.6f);
    ASSERT_TRUE(CloseShown());
    host->Click(host->ScreenCenter("DesktopAds/AdCard/CloseBtn"));
    ASSERT_TRUE(Answered(2));
    EXPECT_EQ(seen[1], R"(finish {"Status":true})");
    EXPECT_FALSE(ads.InInter());
}

TEST_F(DesktopAdsTest, UnreadyAndFailingAdvertsAnswerAtOnceWithoutACard) {
    struct Case {
        DesktopAds::Mode mode;
        bool videoReady;
        std::vector<std::string> answers;
    } cases[] = {
        // Unready: no video, but interstitials still show.
        {DesktopAds::Mode::Unready, false, {R"(video {"Status":false})", "inter start {}"}},
        {DesktopAds::Mode::Fail, true, {R"(video {"Status":false})", R"(inter {"Status":false})"}},
    };
    for (const auto& c : cases) {
        seen.clear();
        LumoAds& ads = Use(c.mode);
        EXPECT_EQ(ads.IsVideoReady(), c.videoReady) << DesktopAds::ModeName(c.mode);
        ads.ShowVideo("diamondNotEnough", Record("video start"), Record("video"));
        EXPECT_EQ(Card(), nullptr);
        ads.ShowInter("last_level", Record("inter start"), Record("inter"));
        ASSERT_TRUE(Answered(2)) << DesktopAds::ModeName(c.mode) << " " << testing::PrintToString(seen);
        EXPECT_EQ(seen, c.answers) << DesktopAds::ModeName(c.mode);
    }
}

TEST_F(DesktopAdsTest, ASecondAdvertWhileOneIsOnScreenIsRefused) {
    LumoAds& ads = Use(DesktopAds::Mode::Ready);
    ads.ShowVideo("gameBoard_freeDiamond", Record("first start"), Record("first"));
    ads.ShowVideo("hallBoard_freeDiamond", Record("second start"), Record("second"));
    ASSERT_TRUE(Answered(2));
    EXPECT_THAT(seen, ElementsAre("first start {}", R"(second {"Status":false})"));
    EXPECT_NE(Card(), nullptr) << "the first plays on";
}

TEST_F(DesktopAdsTest, ACardTakenDownWithItsSceneStillFinishes) {
    LumoAds& ads = Use(DesktopAds::Mode::Ready);
    ads.ShowInter("normal_idle", Record("start"), Record("finish"));
    ASSERT_TRUE(Answered(1));
    Engine::Object::Destroy(host->Find("DesktopAds"));
    host->Step();  // gone at the end of the frame
    ASSERT_TRUE(Answered(2));
    EXPECT_EQ(seen[1], R"(finish {"Status":false})");
    EXPECT_FALSE(ads.InInter()) << "the next interstitial is not dropped";
    ads.ShowInter("normal_idle", Record("start"), Record("finish"));
    EXPECT_NE(Card(), nullptr) << "a new layer for it";
}

TEST_F(DesktopAdsTest, TheBannerIsAStripAlongTheBottomOfTheScreen) {
    LumoAds& ads = Use(DesktopAds::Mode::Ready);
    ads.ShowBanner();
    host->Step();
    Engine::Object* banner = host->Find("DesktopAds/AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(plugin->IsBannerShown());
    Engine::Vector2 corners[4];
    banner->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].y, 0, 0.5f);
    EXPECT_NEAR(corners[2].x - corners[0].x, 1080, 0.5f);
    EXPECT_NEAR(corners[2].y, 150, 0.5f);

    // An interstitial goes over it.
    ads.ShowInter("last_level", Record("start"), Record("finish"));
    EXPECT_LT(banner->GetSiblingIndex(), Card()->GetObject()->GetSiblingIndex());

    ads.HideBanner();
    EXPECT_FALSE(plugin->IsBannerShown());
    EXPECT_TRUE(host->Logged("[LumoAds]:ShowBanner"));
    EXPECT_TRUE(host->Logged("[LumoAds]:HideBanner"));
}

// The house advert offers the mode the player is not in.
TEST_F(DesktopAdsTest, TheHouseAdvertOffersTheOtherMode) {
    using House = GameClient::HouseAdvert::House;
    for (House house : {House::Classic, House::Levels}) {
        LumoAds& ads = Use(DesktopAds::Mode::Ready);
        plugin->SetHouse([house] { return house; });
        ads.ShowBanner();
        ads.ShowInter("normal_idle", Record("start"), Record("finish"));
        host->Step();
        bool levels = house == House::Levels;
        for (const char* path : {"DesktopAds/AdCard/Panel/", "DesktopAds/AdBanner/"}) {
            SCOPED_TRACE(std::string(path) + (levels ? "levels" : "classic"));
            ASSERT_NE(host->Find(std::string(path) + "LevelsTitle"), nullptr);
            EXPECT_EQ(host->Find(std::string(path) + "LevelsTitle")->ActiveInHierarchy(), levels);
            EXPECT_EQ(host->Find(std::string(path) + "Title")->ActiveInHierarchy(), !levels);
        }
        plugin.reset();
        LumoAds::Reset();
        host->Step();
    }
}

}  // namespace AdsTest
