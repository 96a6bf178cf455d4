/*
 * Follows diamonds through a running level: the free button with its cooldown, a hint the player
 * cannot pay for, and the dialog that offers a video instead. A tap leaves a showVideo call in the
 * recorded ads, and Watch then delivers the result that decides whether anything is paid. The
 * balance changes at once while the board's counter rolls towards it, so the two are checked
 * separately. Cooldowns and the dialog's rest run on the fake clock, which the tests move by hand.
 */
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenScale.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "infra/localization/LocalizedUtil.h"
#include "infra/security/PrefsAES.h"
#include "play/GameBoard.h"
#include "services/ads/LumoAds.h"
#include "services/ads/RecordingAds.h"
#include "ui/screens/DiamondNotEnoughDialog.h"
#include "ui/screens/FreeDiamond.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/DiamondNum.h"

namespace HallTest {

using Game::StaticData;
using LumoPlugin::LumoAds;
using LumoPlugin::Localization::LocalizedUtil;
using LumoPlugin::Security::PrefsAES;

constexpr std::int64_t NEW_YEAR_MS = 1767225600000;  // the host's clock: 2026-01-01 00:00:00, UTC

// The real first scene, a level started from the hall, and the plug-in recorded.
class DiamondEconomyTest : public HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        RecordAds();
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");  // no daily bonus in the way
    }

    void StartLevel() {
        Start();
        Tap("LevelBtn");
        host->StepSeconds(1);
        // The helpers below go through GameBoard::Ins() without a check, so the board has to exist
        // before they are used.
        ASSERT_NE(Game::GameBoard::Ins(), nullptr);
        // A new player's first board comes with how to play; closed as a player would.
        if (Stack().back() == "UI/TutorialDialog") {
            host->PressKey(static_cast<int>(Engine::Key::Escape));
            host->StepSeconds(0.5f);
        }
    }
    // Clock::Advance takes milliseconds. The frame after it lets the caption catch up with the new
    // time.
    void AdvanceClock(std::int64_t seconds) {
        Engine::Clock::Advance(seconds * 1000);
        host->Step();
    }

    Engine::Object* FreeButtonObject() const { return Game::GameBoard::Ins()->freeDiamondBtn.Get(); }
    UI::FreeDiamond& FreeButton() const { return *FreeButtonObject()->GetComponent<UI::FreeDiamond>(); }
    std::string Caption() const { return FreeButton().timeLabel->text; }
    bool Pulsing() const { return FreeButton().tweenScale->Enabled(); }
    // The marker makes a missing tip show up as a failed comparison instead of a null access.
    std::string Tip() const { return UI::CommonTip::Ins() ? UI::CommonTip::Ins()->Content->text : "<no tip>"; }
    static std::string Text(const char* key) { return LocalizedUtil::ToLocalized(key); }
    bool DialogOpen() const { return Stack().back() == UI::DiamondNotEnoughDialog::TEMPLATE; }
};

TEST_F(DiamondEconomyTest, TwoFreeGrantsComeWithoutACooldownAndEveryLaterOneStartsFiveMinutes) {
    StartLevel();
    EXPECT_EQ(Caption(), Text("Free_Bonus"));
    EXPECT_TRUE(Pulsing());
    // The caption is what the button shows after the grant, so the cooldown begins with the third.
    // The reported count stops at 4 while the stored one goes on: the fifth grant logs 4 with
    // True, yet FreeDiamondGetTimes is 5.
    struct Grant {
        const char* caption;
        const char* statistics;
    } grants[] = {
        {"Free_Bonus", "领取次数=1, 超过四次=False"}, {"Free_Bonus", "领取次数=2, 超过四次=False"},
        {"05:00", "领取次数=3, 超过四次=False"},      {"05:00", "领取次数=4, 超过四次=False"},
        {"05:00", "领取次数=4, 超过四次=True"},       {"05:00", "领取次数=4, 超过四次=True"},
    };
    int balance = StaticData::DiamondNum();
    int n = 0;
    for (const auto& grant : grants) {
        ++n;
        TapOn(FreeButtonObject());
        ASSERT_EQ(ads->calls.back().rfind("showVideo hallBoard_freeDiamond ", 0), 0u) << n << ": " << ads->calls.back();
        Watch();
        balance += 100;
        EXPECT_EQ(StaticData::DiamondNum(), balance) << n << ": credited at once";
        EXPECT_EQ(StaticData::FreeDiamondGetTimes(), n);
        EXPECT_TRUE(host->Logged(std::string("[Analytics] 领取免费钻石 ") + grant.statistics)) << n;
        // "Free_Bonus" is a localization key and is looked up, while a time is compared as
        // written. The std::string matters: comparing two const char* would compare addresses.
        std::string caption = grant.caption == std::string("Free_Bonus") ? Text("Free_Bonus") : grant.caption;
        EXPECT_EQ(Caption(), caption) << n;
        if (caption == "05:00") {
            EXPECT_FALSE(Pulsing());
            TapOn(FreeButtonObject());
            host->Step();
            EXPECT_EQ(Tip(), Text("Cooling_time_is_not_over_yet")) << n;
            AdvanceClock(1);
            EXPECT_EQ(Caption(), "04:59");
            // With the second already passed this makes 300, exactly the five minutes, and the
            // button is free again at that moment.
            AdvanceClock(299);
            EXPECT_EQ(Caption(), Text("Free_Bonus")) << n;
            EXPECT_TRUE(Pulsing());
        }
    }
    host->StepSeconds(6);  // the flights land and the counter rolls two a frame
    EXPECT_EQ(Game::GameBoard::Ins()->diamondNum->GetComponent<UI::DiamondNum>()->currentDiamondNum, balance);
}

TEST_F(DiamondEconomyTest, TheCountdownIsWorkedOutFromTheStoredStartTime) {
    // What is left is 300 s less the time since the start: 100 s ago leaves 200 s, "03:20". A
    // start 7200 s in the future leaves 7500 s, shown as "125:00" because minutes run on past 60
    // without an hour field. At exactly 300 s the button is free.
    struct Case {
        std::int64_t startedAgo;  // seconds; negative: the device clock went back
        const char* caption;
    } cases[] = {{100, "03:20"}, {299, "00:01"}, {300, "Free_Bonus"}, {-7200, "125:00"}};
    StartLevel();
    for (const auto& c : cases) {
        PrefsAES::SetLong(UI::FreeDiamond::START_TIME_KEY, Engine::Clock::UnixSeconds() - c.startedAgo);
        // The stored time is read when the button shows, as after a restart.
        FreeButtonObject()->SetActive(false);
        FreeButtonObject()->SetActive(true);
        host->Step();
        std::string caption = c.caption == std::string("Free_Bonus") ? Text("Free_Bonus") : c.caption;
        EXPECT_EQ(Caption(), caption) << c.startedAgo;
    }
}

TEST_F(DiamondEconomyTest, AFreeVideoThatIsNotWatchedOrNotReadyPaysAndCountsNothing) {
    StartLevel();
    int balance = StaticData::DiamondNum();
    // A result without any Status counts as not watched, the same as an explicit false.
    for (const char* finish : {R"({"Status": false})", "{}"}) {
        TapOn(FreeButtonObject());
        Watch(finish);
        EXPECT_EQ(StaticData::DiamondNum(), balance) << finish;
        EXPECT_EQ(StaticData::FreeDiamondGetTimes(), 0) << finish;
        EXPECT_FALSE(StaticData::IsShowVideo()) << finish;
    }
    ads->videoReady = false;
    size_t calls = ads->calls.size();
    TapOn(FreeButtonObject());
    host->Step();
    EXPECT_EQ(Tip(), Text("Ad_not_ready"));
    EXPECT_EQ(ads->calls.size(), calls + 1) << "readiness asked, no video";
}

TEST_F(DiamondEconomyTest, AHintTooDearOpensTheDialogWhoseVideoPaysAHundred) {
    StaticData::SetDiamondNum(100);
    StartLevel();
    TapOn(Game::GameBoard::Ins()->tip.Get());
    host->Step();
    ASSERT_TRUE(DialogOpen());
    EXPECT_TRUE(host->Played("Audio/back_click"));
    EXPECT_EQ(StaticData::DiamondNum(), 100) << "no hint, no charge";

    TapOn(Instance(UI::DiamondNotEnoughDialog::TEMPLATE)->Find("Panel/GetBtn"));
    EXPECT_EQ(ads->calls.back().rfind("showVideo diamondNotEnough ", 0), 0u) << ads->calls.back();
    host->Step();
    EXPECT_EQ(Stack().back(), "UI/GameBoard") << "closed as the video starts";
    // The result arrives after the dialog has closed, so the payment must not depend on the dialog
    // still being there.
    Watch();
    EXPECT_EQ(StaticData::DiamondNum(), 200);
    auto* counter = Game::GameBoard::Ins()->diamondNum->GetComponent<UI::DiamondNum>();
    // The counter has already rolled once by the time Watch returns: 100 to 110, then 120 a frame
    // later. At ten a frame the whole 100 takes ten frames.
    EXPECT_EQ(counter->currentDiamondNum, 110) << "rolls ten a frame";
    host->Step();
    EXPECT_EQ(counter->currentDiamondNum, 120);
    host->StepSeconds(1);
    EXPECT_EQ(counter->currentDiamondNum, 200);
}

TEST_F(DiamondEconomyTest, TheDialogStaysOpenWhenNoVideoIsReady) {
    StaticData::SetDiamondNum(0);
    StartLevel();
    ads->videoReady = false;
    TapOn(Game::GameBoard::Ins()->tip.Get());
    host->Step();
    TapOn(Instance(UI::DiamondNotEnoughDialog::TEMPLATE)->Find("Panel/GetBtn"));
    // The dialog closes only when a video really starts; without one the player keeps the offer
    // and gets the tip.
    host->Step();
    EXPECT_EQ(Tip(), Text("Ad_not_ready"));
    EXPECT_TRUE(DialogOpen());
}

TEST_F(DiamondEconomyTest, OnceClosedTheDialogRestsUntilLocalMidnight) {
    // The rest ends at the next midnight and has no fixed length: 14 hours after a close at 10:00,
    // but 30 seconds after one at 23:59:30. Both rows are checked at 23:59:59, one second before
    // it ends. The offsets are added to a UTC time, so local time is taken to be UTC.
    struct Case {
        const char* closedAt;
        std::int64_t closeMs;  // after 2026-01-01 00:00 local
        std::int64_t stillTipMs;
    } cases[] = {
        {"10:00", 10 * 3600000LL, 23 * 3600000LL + 59 * 60000 + 59000},
        {"23:59:30", 23 * 3600000LL + 59 * 60000 + 30000, 23 * 3600000LL + 59 * 60000 + 59000},
    };
    StaticData::SetDiamondNum(0);
    StartLevel();
    for (const auto& c : cases) {
        Engine::Clock::UseFake(NEW_YEAR_MS + c.closeMs);
        TapOn(Game::GameBoard::Ins()->tip.Get());
        host->Step();
        ASSERT_TRUE(DialogOpen()) << c.closedAt;
        TapOn(Instance(UI::DiamondNotEnoughDialog::TEMPLATE)->Find("Panel/CloseBtn"));
        host->Step();
        ASSERT_EQ(Stack().back(), "UI/GameBoard") << c.closedAt;

        Engine::Clock::UseFake(NEW_YEAR_MS + c.stillTipMs);
        TapOn(Game::GameBoard::Ins()->tip.Get());
        host->Step();
        EXPECT_EQ(Stack().back(), "UI/GameBoard") << c.closedAt << ": only the tip before midnight";
        EXPECT_EQ(Tip(), Text("Not_enough_candy"));

        // Exactly 24 hours after the start of the day, so midnight itself already counts as the
        // new day.
        Engine::Clock::UseFake(NEW_YEAR_MS + 24 * 3600000LL);
        TapOn(Game::GameBoard::Ins()->tip.Get());
        host->Step();
        EXPECT_TRUE(DialogOpen()) << c.closedAt << ": offered again from midnight";
        TapOn(Instance(UI::DiamondNotEnoughDialog::TEMPLATE)->Find("Panel/CloseBtn"));
        host->Step();
        // The next case starts earlier on the clock than this close.
        PrefsAES::DeleteKey(UI::DiamondNotEnoughDialog::REMNANT_TIME_KEY);
        PrefsAES::DeleteKey(UI::DiamondNotEnoughDialog::CLOSE_TIME_KEY);
    }
}

}  // namespace HallTest
