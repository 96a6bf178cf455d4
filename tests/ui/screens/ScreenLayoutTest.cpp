#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "ui/screens/CommentGameDialog.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/CommonTip.h"

namespace HallTest {

using Game::GameController;

// Where things sit on the real screens, at phone and window shapes.
class ScreenLayoutTest : public HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        RecordAds();
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");  // no daily bonus in the way
    }
    void StartPlayed() {
        Start();
        GameController::Ins()->IsNewUser = false;
    }
    // A fresh game on a screen of that size, the hall shown.
    void StartPlayedOn(Engine::Vector2 screen) {
        host.reset();  // the old run's store goes before the new one's comes
        Engine::TestHostSettings settings;
        settings.screenSize = screen;
        host = std::make_unique<Engine::TestHost>(settings);
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");
        StartPlayed();
    }
    struct Box {
        float left, bottom, right, top;
        bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    };
    static Box BoxOf(Engine::Object* object) {
        Engine::Vector2 c[4];
        object->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
    // Every text shown by the screens and dialogs on the stack, with where it is.
    std::vector<std::pair<std::string, Box>> ShownTexts() const {
        std::vector<std::pair<std::string, Box>> texts;
        for (auto& page : Menu()->Pages)
            for (auto& group : page->Groups)
                for (auto& item : group->Items) {
                    if (!item.Instance || !item.Instance->ActiveInHierarchy() || group->IsVeiled()) continue;
                    for (auto* text : item.Instance->GetComponentsInChildren<Engine::Text>())
                        if (text->GetObject()->ActiveInHierarchy() && !text->text.empty())
                            texts.emplace_back(item.Instance->Name() + ": " + text->text, BoxOf(text->GetObject()));
                }
        return texts;
    }
    void ExpectTipCoversNothing(const std::string& where) {
        SCOPED_TRACE(where);
        UI::ModMenu::ShowTip("Not enough diamonds");
        host->StepSeconds(0.3f);
        ASSERT_NE(UI::CommonTip::Ins(), nullptr);
        Box tip = BoxOf(UI::CommonTip::Ins()->GetObject());
        for (const auto& [what, box] : ShownTexts()) EXPECT_FALSE(tip.Overlaps(box)) << what;
        if (Engine::Object* board = Instance("UI/GameBoard")) {
            for (const char* play : {"Grid", "WordContainer"}) EXPECT_FALSE(tip.Overlaps(BoxOf(board->Find(play)))) << play;
        }
    }
};

// A tip covers neither the play area nor any text, over the board and over dialogs alike.
TEST_F(ScreenLayoutTest, TipsCoverNoPlayAreaAndNoText) {
    for (Engine::Vector2 screen : {Engine::Vector2{1080, 1920}, Engine::Vector2{900, 2000}, Engine::Vector2{1600, 1000}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        StartPlayedOn(screen);
        ExpectTipCoversNothing("the hall");
        Tap("LevelBtn");
        host->StepSeconds(1);
        ASSERT_NE(Instance("UI/GameBoard"), nullptr);
        ExpectTipCoversNothing("a board");
        TapOn(Instance("UI/GameBoard")->Find("TopBar/PauseBtn"));
        host->StepSeconds(0.5f);
        ExpectTipCoversNothing("the pause dialog");
        Menu()->Back(true);
        Game::StaticData::SetDiamondNum(0);
        TapOn(Instance("UI/GameBoard")->Find("BottomBar/Tip"));
        host->StepSeconds(0.5f);
        ExpectTipCoversNothing("the not-enough dialog");
    }
}

// On a phone taller than the design the grid and its word list stay together, centred between
// the bars, rather than the grid at the top and the list at the bottom with a gap between.
TEST_F(ScreenLayoutTest, ThePlayAreaIsCentredBetweenTheBars) {
    for (Engine::Vector2 screen : {Engine::Vector2{1080, 1920}, Engine::Vector2{900, 2000}, Engine::Vector2{1080, 2340},
                                   Engine::Vector2{1600, 1000}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        StartPlayedOn(screen);
        Tap("LevelBtn");
        host->StepSeconds(1);
        Engine::Object* board = Instance("UI/GameBoard");
        ASSERT_NE(board, nullptr);
        Box top = BoxOf(board->Find("TopBar")), grid = BoxOf(board->Find("Grid"));
        Box words = BoxOf(board->Find("WordContainer")), bottom = BoxOf(board->Find("BottomBar"));
        float tolerance = 0.03f * (top.top - bottom.bottom);
        float above = top.bottom - grid.top, between = grid.bottom - words.top, below = words.bottom - bottom.top;
        EXPECT_GT(above, 0);
        EXPECT_GT(between, 0);
        EXPECT_GT(below, 0);
        EXPECT_LT(between, tolerance) << "the list keeps to the grid";
        EXPECT_NEAR(above, below, tolerance);
    }
}

// Once the five-star reward is taken the rating dialog drops its line and closes up over it:
// the rate button follows the stars without the line's gap.
TEST_F(ScreenLayoutTest, TheRatingDialogClosesUpOverATakenReward) {
    StartPlayed();
    float gaps[2] = {};
    for (bool taken : {false, true}) {
        UI::CommentGameDialog::SetIsGetFullStarReward(taken);
        UI::CommentGameDialog::Show();
        host->StepSeconds(0.5f);
        Engine::Object* dialog = Instance(UI::CommentGameDialog::TEMPLATE);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Find("Panel/Reward")->ActiveSelf(), !taken);
        Box stars = BoxOf(dialog->Find("Panel/Stars")), button = BoxOf(dialog->Find("Panel/RateUsBtn"));
        gaps[taken] = (stars.bottom - button.top) / (button.top - button.bottom);
        Menu()->Back(true);
        host->Step();
    }
    EXPECT_GT(gaps[0], 1) << "the reward line between them";
    EXPECT_LT(gaps[1], 0.5f) << "no empty gap where the line was";
}

// A dialog opened over another dialog is the only one drawn: the one below, with its ribbon
// and close button, comes back when it closes.
TEST_F(ScreenLayoutTest, ADialogOverADialogHidesTheOneBelowUntilItCloses) {
    StartPlayed();
    Tap("ClassicBtn");
    host->Step();
    TapOn(Instance("UI/ThemeBoard")->Find("Tabs/New"));
    host->Step(2);
    TapOn(Instance("UI/ThemeBoard")->Find("List/Content/AMERICAN_CITIES"));
    host->StepSeconds(0.5f);
    Engine::Object* unlock = Instance("UI/ThemeUnLockDialog");
    ASSERT_NE(unlock, nullptr);
    auto drawn = [](Engine::Object* o) {
        auto* group = o->GetComponent<Engine::CanvasGroup>();
        return !group || group->alpha > 0;
    };
    EXPECT_TRUE(drawn(unlock));
    TapOn(unlock->Find("Panel/UnlockBtn"));
    host->StepSeconds(0.5f);
    ASSERT_NE(Instance("UI/DiamondNotEnoughDialog"), nullptr);
    EXPECT_FALSE(drawn(unlock)) << "its ribbon would show above the other's";
    EXPECT_TRUE(drawn(Instance("UI/DiamondNotEnoughDialog")));
    EXPECT_TRUE(drawn(Instance("UI/ThemeBoard"))) << "the screen stays under the dimming";
    Menu()->Back(true);
    host->Step();
    EXPECT_TRUE(drawn(unlock));
}

}  // namespace HallTest
