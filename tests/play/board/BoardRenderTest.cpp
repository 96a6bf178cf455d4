#include "play/board/BoardFixture.h"

#include "engine/backend/RenderDiff.h"
#include "engine/backend/sdl/OffscreenRenderer.h"

namespace BoardTest {

class BoardRender : public BoardTestBase {};

// The game screen mid-drag: letters, word list, panels, and the selection bar at a slant.
TEST_F(BoardRender, DirectDrawingLooksLikeTheTriangles) {
    StartLevel(1);
    host->StepSeconds(1.5f);
    host->Press(Cell(0, 0));
    host->MoveTo(Cell(2, 1));
    host->MoveTo(Cell(4, 4));
    host->Step();
    Engine::OffscreenRenderer fast, plain;
    plain.SetFillRects(false);
    for (auto* r : {&fast, &plain}) {
        r->Clear(Engine::Color::FromBytes(0xFF, 0xF8, 0xEC));
        r->Draw(host->LastDrawList());
        r->Present();
    }
    EXPECT_TRUE(Engine::Testing::LooksTheSame(Engine::Testing::Compare(fast, plain)));
    if (const char* folder = getenv("WG_SHOTS")) {
        fast.SavePng(std::string(folder) + "/board_render_fast.png");
        plain.SavePng(std::string(folder) + "/board_render_plain.png");
    }
    host->Release(Cell(4, 4));
}

// The letters under the finger sit over the top bar (theme name, diamond counter) on a
// short screen; nothing of the bar may show through them.
TEST_F(BoardRender, TheSelectionBubbleHidesWhatLiesUnderIt) {
    StartLevel(1);
    host->StepSeconds(1.5f);
    host->Press(Cell(0, 0));
    host->MoveTo(Cell(0, 6));
    host->Step();
    auto render = [&](Engine::OffscreenRenderer& r) {
        r.Clear(Engine::Color::FromBytes(0xFF, 0xF8, 0xEC));
        r.Draw(host->LastDrawList());
        r.Present();
    };
    Engine::OffscreenRenderer withBar, withoutBar;
    render(withBar);
    Board()->GetObject()->Find("TopBar")->SetActive(false);
    host->Step();
    render(withoutBar);
    // Inside the pill, clear of its rounded ends and its anti-aliased rim.
    Engine::Object* bubble = Board()->GetObject()->Find("Grid/SelectWord");
    ASSERT_TRUE(bubble && bubble->ActiveInHierarchy());
    Engine::Vector2 corners[4];
    bubble->GetWorldCorners(corners);
    const Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    int differing = 0;
    for (int dy = -40; dy <= 40; dy += 4)
        for (int dx = -250; dx <= 250; dx += 5) {
            int x = static_cast<int>(centre.x) + dx, y = static_cast<int>(centre.y) + dy;
            if (!(withBar.PixelAt(x, y) == withoutBar.PixelAt(x, y))) ++differing;
        }
    EXPECT_EQ(differing, 0);
    host->Release(Cell(0, 6));
}

}  // namespace BoardTest
