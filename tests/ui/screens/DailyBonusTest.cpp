#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "game/StaticData.h"
#include "infra/localization/LocalizedUtil.h"
#include "services/GameServices.h"
#include "ui/screens/DailyBonusDialog.h"
#include "ui/screens/DailyItem.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/CommonTip.h"

namespace HallTest {

using Game::StaticData;
using UI::DailyBonusDialog;

constexpr const char* TODAY = "2026-1-1";  // the test host's clock
constexpr const char* YESTERDAY = "2025-12-31";

// The real first scene with the calendar opened over the hall, as the hall opens it.
class DailyBonusTest : public HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        RecordAds();
    }
    void StoreCalendar(int dayIndex, bool inSecondDay, int total, const std::string& lastTaken) {
        LumoPlugin::Security::PrefsAES::SetInt(DailyBonusDialog::CURRENT_DAY_INDEX_KEY, dayIndex);
        LumoPlugin::Security::PrefsAES::SetBool(DailyBonusDialog::IS_IN_SECOND_DAY_KEY, inSecondDay);
        Engine::PlayerPrefs::SetInt(DailyBonusDialog::TOTAL_SIGN_IN_TIMES_KEY, total);
        Store(DailyBonusDialog::SIGN_IN_DATE_KEY, lastTaken);
    }
    void StartAndOpen() {
        Start();
        if (!Dialog()) {
            Tap("Bottom/DailyBtn/Button");
            host->Step();
        }
        ASSERT_NE(Dialog(), nullptr);
        Game::GameServices::Ins().StatEvent = [this](const std::string& id, const Game::GameServices::StatParams& p) {
            if (id == "签到") signIns.push_back(p.at("签到次数") + " " + p.at("签到类型") + " " + p.at("是否满签"));
        };
    }
    DailyBonusDialog* Dialog() const {
        Engine::Object* instance = Instance(DailyBonusDialog::TEMPLATE);
        return instance ? instance->GetComponent<DailyBonusDialog>() : nullptr;
    }
    // "M" taken, "*" on offer, "." neither, for days 1 to 7.
    std::string Cells() const {
        std::string cells;
        for (const auto& item : Dialog()->dailyItems) cells += item->IsTaken() ? 'M' : item->IsSelected() ? '*' : '.';
        return cells;
    }
    bool ButtonsActive() const {
        return Dialog()->getBtn->IsInteractable() && Dialog()->doubleBtn->IsInteractable() &&
               !Dialog()->getBtnInactive->ActiveSelf() && !Dialog()->doubleBtnInactive->ActiveSelf();
    }
    void TapDialog(const char* path) { TapOn(Instance(DailyBonusDialog::TEMPLATE)->Find(path)); }

    std::vector<std::string> signIns;
};

TEST_F(DailyBonusTest, TheStoredCalendarDecidesTheDayOnOfferAndWhatItPays) {
    struct Case {
        const char* story;
        int dayIndex;
        bool inSecondDay;
        int total;
        const char* lastTaken;
        const char* cellsAtOpen;
        bool active;
        int paid;                 // by Get, when active
        const char* cellsAfter;
        const char* statistics;
        int totalAfter, dayIndexAfter;
    } cases[] = {
        {"never taken", 0, false, 0, "", "*......", true, 20, "M......", "1 HaploidSign False", 0, 0},
        {"day 3 taken yesterday", 2, false, 2, YESTERDAY, "MMM*...", true, 50, "MMMM...", "4 HaploidSign False", 3, 3},
        {"opened already today, not taken", 3, true, 3, YESTERDAY, "MMM*...", true, 50, "MMMM...", "4 HaploidSign False", 3, 3},
        {"taken today", 4, false, 4, TODAY, "MMMMM..", false, 0, "MMMMM..", "", 4, 4},
        {"day 7 taken yesterday wraps", 6, false, 6, YESTERDAY, "*......", true, 20, "M......", "1 HaploidSign True", 7, 0},
        {"clock set back past the last reward", 1, false, 1, "2026-1-5", ".......", true, 30, ".M.....", "2 HaploidSign False", 1, 1},
        {"a day index outside the week reads as day 1", 9, false, 3, YESTERDAY, "M*.....", true, 30, "MM.....", "2 HaploidSign False", 4, 1},
        {"an unreadable date counts as never", 2, false, 2, "soon", "..*....", true, 40, "..M....", "3 HaploidSign False", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        host.reset();
        host = std::make_unique<Engine::TestHost>();
        signIns.clear();
        StoreCalendar(c.dayIndex, c.inSecondDay, c.total, c.lastTaken);
        StaticData::SetDiamondNum(300);
        StartAndOpen();
        EXPECT_EQ(Cells(), c.cellsAtOpen);
        EXPECT_EQ(ButtonsActive(), c.active);
        TapDialog("Panel/GetBtn");
        host->Step();
        EXPECT_EQ(StaticData::DiamondNum(), 300 + c.paid);
        EXPECT_EQ(Cells(), c.cellsAfter);
        EXPECT_FALSE(ButtonsActive()) << "taken or not, closed for the day";
        EXPECT_EQ(signIns, c.statistics[0] ? std::vector<std::string>{c.statistics} : std::vector<std::string>{});
        EXPECT_EQ(DailyBonusDialog::TotalSignInTimes(), c.totalAfter);
        EXPECT_EQ(DailyBonusDialog::CurrentDayIndex(), c.dayIndexAfter);
        EXPECT_FALSE(DailyBonusDialog::IsInSecondDay());
        if (c.paid) {
            EXPECT_EQ(Stored(DailyBonusDialog::SIGN_IN_DATE_KEY), TODAY);
        }
    }
}

TEST_F(DailyBonusTest, TheDoubledRewardWaitsForAVideoWatchedToTheEnd) {
    StartAndOpen();
    TapDialog("Panel/DoubleBtn");
    ASSERT_EQ(ads->calls.back().rfind("showVideo dailyBonus ", 0), 0u) << ads->calls.back();
    Watch(R"({"Status": false})");
    EXPECT_EQ(StaticData::DiamondNum(), 300) << "closed early";
    EXPECT_TRUE(ButtonsActive());
    EXPECT_FALSE(StaticData::IsShowVideo());

    TapDialog("Panel/DoubleBtn");
    Watch();
    EXPECT_EQ(StaticData::DiamondNum(), 340);
    EXPECT_EQ(Cells(), "M......");
    EXPECT_EQ(signIns, std::vector<std::string>{"1 DoubleSign False"});
    EXPECT_FALSE(StaticData::IsShowVideo());

    // No video ready: the tip says so and the next day's reward is still open.
    host.reset();
    host = std::make_unique<Engine::TestHost>();
    Engine::Clock::Advance(24LL * 3600 * 1000);
    RecordAds();
    ads->videoReady = false;
    StartAndOpen();
    TapDialog("Panel/DoubleBtn");
    host->Step();
    EXPECT_EQ(UI::CommonTip::Ins()->Content->text, LumoPlugin::Localization::LocalizedUtil::ToLocalized("Ad_not_ready"));
    EXPECT_TRUE(ButtonsActive());
}

TEST_F(DailyBonusTest, TheHallsRedDotGoesOutWithTheDaysReward) {
    StartAndOpen();
    ASSERT_TRUE(HallShows("Bottom/DailyBtn/RedPoint"));
    TapDialog("Panel/GetBtn");
    host->PressKey(static_cast<int>(Engine::Key::Escape));
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD});
    EXPECT_FALSE(HallShows("Bottom/DailyBtn/RedPoint"));
    EXPECT_FALSE(StaticData::IsRedPointShow());
    host->StepSeconds(3);  // the two icons fly to the dialog's counter, which is gone
    EXPECT_EQ(HallText("TopBar/DiamondNum/Count"), "320");
}

}  // namespace HallTest
