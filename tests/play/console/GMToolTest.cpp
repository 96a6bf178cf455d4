#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "json/Utf8.h"
#include "engine/ui/Toggle.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "play/GMTool.h"
#include "play/GameBoard.h"
#include "play/Grid.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/DiamondNum.h"

namespace ConsoleTest {

using Game::GameController;
using Game::GMTool;

constexpr const char* PANEL = "UIRoot/GameArea/SafeArea/GMTool";

// The real scene with its developer panel, started in the hall.
class GMToolTest : public HallTest::HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");  // no daily bonus in the way
        Start();
        host->StepSeconds(1);
        GameController::Ins()->IsNewUser = false;  // no how-to-play over the first board
        tool = host->Find(PANEL)->GetComponent<GMTool>();
        ASSERT_NE(tool, nullptr);
    }

    bool PanelShown() const { return tool->content->ActiveSelf(); }
    std::string Tip() const {
        auto* tip = UI::CommonTip::Ins();
        return tip && tip->GetObject()->ActiveSelf() && tip->Content ? tip->Content->text : "";
    }
    int Level() const { return GameController::Ins()->CurrentLevel->LevelIndex; }
    void Fingers(int count, int firstId) {
        for (int i = 0; i < count; ++i) {
            Engine::Vector2 at{20.0f + 30.0f * static_cast<float>(firstId + i), 20};
            host->GetApp().QueueInput([id = firstId + i, at] { Engine::Input::FeedPointerDown(id, at); });
        }
        host->Step();
    }
    void LiftFingers(int count, int firstId) {
        for (int i = 0; i < count; ++i)
            host->GetApp().QueueInput([id = firstId + i] { Engine::Input::FeedPointerUp(id, {0, 0}); });
        host->Step();
    }
    void OpenGame() {
        Tap("LevelBtn");
        host->StepSeconds(2);
        ASSERT_NE(Game::Grid::Ins(), nullptr);
    }
    void GoHome() {
        Game::GameBoard::Ins()->GoHome();
        host->StepSeconds(1);
    }

    GMTool* tool = nullptr;
};

TEST_F(GMToolTest, F1AndThreeFingersDownTogetherToggleThePanel) {
    EXPECT_FALSE(PanelShown());
    host->PressKey(static_cast<int>(Engine::Key::F1));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(host->Find(PANEL)->Find("Content/CurrentLevel")->GetComponent<Engine::Text>()->text, "当前关卡1");
    host->PressKey(static_cast<int>(Engine::Key::F1));
    EXPECT_FALSE(PanelShown());

    Fingers(3, 1);
    EXPECT_TRUE(PanelShown());
    LiftFingers(3, 1);

    // One finger already down, two more: not a gesture.
    Fingers(1, 1);
    Fingers(2, 2);
    EXPECT_TRUE(PanelShown());
    LiftFingers(3, 1);
}

TEST_F(GMToolTest, LevelButtonsStopAtBothEndsAndOnlyWorkInTheHall) {
    auto* controller = GameController::Ins();
    struct Case {
        int from;
        std::function<void(GMTool&)> button;
        int to;
        const char* tip;
    } cases[] = {
        {1, &GMTool::OnLeftClicked, 1, "已经最小关卡了"},
        {1, &GMTool::OnRightClicked, 2, "关卡设置成功"},
        {controller->MaxLevelIndex, &GMTool::OnRightClicked, controller->MaxLevelIndex, "已经最大关卡了"},
        {controller->MaxLevelIndex, &GMTool::OnLeftClicked, controller->MaxLevelIndex - 1, "关卡设置成功"},
        {7, &GMTool::OnClearLevelClick, 1, "关卡清空成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        controller->CurrentLevel = controller->LevelsMap.at(c.from).get();
        c.button(*tool);
        host->Step();
        EXPECT_EQ(Level(), c.to);
        EXPECT_EQ(Tip(), c.tip);
    }
    EXPECT_EQ(HallText("LevelBtn/Number"), "1") << "the hall follows";

    controller->CurrentLevel = controller->LevelsMap.at(3).get();
    OpenGame();
    tool->OnClearLevelClick();
    host->Step();
    EXPECT_EQ(Tip(), "只能在大厅清空关卡");
    tool->OnRightClicked();
    host->Step();
    EXPECT_EQ(Tip(), "只能在大厅设置关卡");
    EXPECT_EQ(Level(), 3);
}

TEST_F(GMToolTest, MoneyButtonsSetTheBalanceAndTheCounterRollsTenAFrame) {
    Game::StaticData::SetDiamondNum(300);
    host->Step(40);
    auto* counter = UI::DiamondNum::Ins();
    ASSERT_NE(counter, nullptr);
    tool->OnAddMoneyButtonClick();
    EXPECT_EQ(Game::StaticData::DiamondNum(), 1300);
    host->Step(10);
    EXPECT_EQ(counter->currentDiamondNum, 400);
    tool->OnClearMoneyClear();
    EXPECT_EQ(Game::StaticData::DiamondNum(), 0);
    host->Step(200);
    EXPECT_EQ(counter->currentDiamondNum, 0);
}

TEST_F(GMToolTest, TheHintMarksTheNextWordOnEveryNewGridOnce) {
    tool->tipToggle->SetIsOn(true);
    OpenGame();
    size_t listeners = Game::Grid::Ins()->OnSetup.Count();
    EXPECT_TRUE(host->Logged("tip: (")) << "marked after the set-up";
    GoHome();
    OpenGame();
    EXPECT_EQ(Game::Grid::Ins()->OnSetup.Count(), listeners) << "subscribed again, once";
    const std::string& log = host->Logs().Text();
    size_t marks = 0;
    for (size_t at = log.find("tip: ("); at != std::string::npos; at = log.find("tip: (", at + 1)) ++marks;
    EXPECT_EQ(marks, 2u) << "one mark for each set-up";

    tool->tipToggle->SetIsOn(false);
    GoHome();
    OpenGame();
    size_t after = 0;
    for (size_t at = log.find("tip: ("); at != std::string::npos; at = log.find("tip: (", at + 1)) ++after;
    EXPECT_EQ(after, 2u) << "the switch off marks nothing";
}

// The panel's texts are not in the text tables the fonts are cut from: its face must hold them.
TEST_F(GMToolTest, ItsTextsHaveGlyphsInTheFaceThatDrawsThem) {
    auto* label = host->Find(PANEL)->Find("Content/CurrentLevel")->GetComponent<Engine::Text>();
    std::string face = label->font->Name();
    for (const char* path : {"Fonts/NotoSansCJKsc-Bold", "Fonts/NotoSansCJKsc-Regular"}) {
        auto font = Engine::Resources::Load<Engine::Font>(path);
        ASSERT_TRUE(font) << path;
        for (std::string text : {std::string(GMTool::LEVEL_LABEL) + "0123456789", std::string(GMTool::CLEARED),
                                 std::string(GMTool::CLEAR_ONLY_IN_HALL), std::string(GMTool::SET_ONLY_IN_HALL),
                                 std::string(GMTool::AT_FIRST), std::string(GMTool::AT_LAST), std::string(GMTool::LEVEL_SET)})
            for (size_t i = 0; i < text.size();) {
                size_t at = i;
                char32_t cp = LumoPlugin::Data::Json::Utf8::Decode(text, i);
                EXPECT_TRUE(font->HasGlyph(cp)) << path << ": " << text.substr(at, i - at);
            }
    }
    EXPECT_NE(face.find("CJK"), std::string::npos) << face;
}

}  // namespace ConsoleTest
