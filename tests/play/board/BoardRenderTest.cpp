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

}  // namespace BoardTest
