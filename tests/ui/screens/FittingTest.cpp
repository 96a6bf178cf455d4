#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "game/GameController.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/FullScreen.h"

namespace HallTest {

struct Screen {
    const char* name;
    Engine::Vector2 size;
    int notchTop, notchBottom;  // pixels kept out of the safe area
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// The real screens at the sizes players have: everything drawn stays inside the game column
// and out of the notch, except what is meant to fill the screen (backgrounds, the dimming block).
class FittingTest : public HallTestBase, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        Engine::TestHostSettings settings;
        settings.screenSize = GetParam().size;
        host.reset();
        host = std::make_unique<Engine::TestHost>(settings);
        Engine::Device::SimulateNotch(GetParam().notchTop, GetParam().notchBottom);
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");  // no daily bonus in the way
        Start();
        host->StepSeconds(1.5f);
    }

    static bool FillsTheScreen(const Engine::Object* o) {
        for (; o; o = o->Parent())
            if (o->GetComponent<UI::FullScreen>()) return true;
        return false;
    }

    static bool Drawn(const Engine::Object* o) {
        if (auto* text = o->GetComponent<Engine::Text>()) return !text->text.empty();
        auto* image = o->GetComponent<Engine::Image>();
        return image && image->color.a > 0;
    }

    static std::string PathOf(const Engine::Object* o) {
        std::string path = o->Name();
        for (o = o->Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
        return path;
    }

    // Paths of what is drawn outside the safe area on the top screen or dialog.
    std::vector<std::string> OutsideTheSafeArea() const {
        std::vector<std::string> outside;
        auto paths = Stack();
        if (paths.empty()) return outside;
        Engine::Object* screen = Instance(paths.back());
        // The game column (the letterboxed area), less the notch.
        Engine::Vector2 area[4];
        host->Find("UIRoot/GameArea")->GetWorldCorners(area);
        float left = area[0].x, right = area[2].x;
        float bottom = std::max(area[0].y, static_cast<float>(GetParam().notchBottom));
        float top = std::min(area[2].y, GetParam().size.y - static_cast<float>(GetParam().notchTop));
        std::vector<Engine::Object*> todo{screen};
        while (!todo.empty()) {
            Engine::Object* o = todo.back();
            todo.pop_back();
            // The hall's leaves and ground run off its edges on purpose.
            if (!o->ActiveInHierarchy() || FillsTheScreen(o) || o->Name() == "Decor") continue;
            // A scrolled list runs past its mask, which shows only its own rectangle.
            if (!o->GetComponent<Engine::RectMask>())
                for (size_t i = 0; i < o->ChildCount(); ++i) todo.push_back(o->GetChild(i));
            if (!Drawn(o) && !o->GetComponent<Engine::RectMask>()) continue;
            Engine::Vector2 c[4];
            o->GetWorldCorners(c);
            for (auto& p : c)
                if (p.x < left - 1 || p.x > right + 1 || p.y < bottom - 1 || p.y > top + 1) {
                    outside.push_back(PathOf(o));
                    break;
                }
        }
        return outside;
    }
};

TEST_P(FittingTest, TheHallThemesGameAndDialogsStayInsideTheSafeArea) {
    EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{}) << "hall";

    Tap("ClassicBtn");
    host->StepSeconds(1);
    ASSERT_EQ(Stack().back(), "UI/ThemeBoard");
    EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{}) << "theme list";
    Engine::Vector2 tile[4];
    Instance("UI/ThemeBoard")->Find("List/Content/ANIMAL")->GetWorldCorners(tile);
    host->Click((tile[0] + tile[2]) * 0.5f);
    host->StepSeconds(1);
    ASSERT_EQ(Stack().back(), "UI/DifficultyBoard");
    EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{}) << "difficulty";
    Menu()->Back();
    Menu()->Back();
    host->StepSeconds(1);
    ASSERT_EQ(Stack().back(), "UI/HallBoard");

    Game::GameController::Ins()->IsNewUser = false;  // no how-to-play over the first board
    Tap("LevelBtn");
    host->StepSeconds(1.5f);
    ASSERT_EQ(Stack().back(), "UI/GameBoard");
    EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{}) << "game";

    Engine::Vector2 pause[4];
    Instance("UI/GameBoard")->Find("TopBar/PauseBtn")->GetWorldCorners(pause);
    host->Click((pause[0] + pause[2]) * 0.5f);
    host->StepSeconds(1);
    ASSERT_EQ(Stack().back(), "UI/PauseDialog");
    EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{}) << "pause";
}

INSTANTIATE_TEST_SUITE_P(Screens, FittingTest,
                         ::testing::Values(Screen{"phone 720x1280", {720, 1280}, 0, 0},
                                           Screen{"notched 1080x2400", {1080, 2400}, 100, 60},
                                           Screen{"tablet 1536x2048", {1536, 2048}, 0, 0},
                                           Screen{"landscape 1600x900", {1600, 900}, 0, 0}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace HallTest
