/*
 * Wins two boards in a row and samples the confetti after 0.3 s, after another second and after a
 * whole lifetime more, to see the pieces rise and spread, sink and fade, and vanish. Positions
 * come straight from the children of the confetti node, and the grid's centre is converted into
 * the same space for comparison. The first win's sample is kept to show that the second burst
 * differs.
 */
#include "play/board/BoardFixture.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "play/Confetti.h"

namespace BoardTest {

class ConfettiTest : public BoardTestBase {
protected:
    // Returns null when the node or its component is missing. Pieces and GridCentre dereference
    // the result unchecked, so a test asserts it first.
    Game::Confetti* Confetti() const {
        Engine::Object* node = Board()->GetObject()->Find("Confetti");
        return node ? node->GetComponent<Game::Confetti>() : nullptr;
    }
    // Where the pieces are, in the confetti's own space.
    std::vector<Engine::Vector2> Pieces() const {
        // Children already marked for destruction can still be listed, so they are skipped and do
        // not count as pieces.
        std::vector<Engine::Vector2> at;
        Engine::Object* node = Confetti()->GetObject();
        for (size_t i = 0; i < node->ChildCount(); ++i)
            if (!node->GetChild(i)->IsDestroying()) at.push_back(node->GetChild(i)->anchoredPosition);
        return at;
    }
    Engine::Vector2 GridCentre() const {
        Engine::Vector2 corners[4];
        Grid().GetObject()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
        return Confetti()->GetObject()->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    }
};

TEST_F(ConfettiTest, EachWinBurstsFromTheGridsCentreFallsFadesAndIsGone) {
    std::vector<Engine::Vector2> firstPaths;
    for (int win = 0; win < 2; ++win) {
        StartLevel(win + 1);
        WinBoard();
        ASSERT_NE(Confetti(), nullptr);
        ASSERT_TRUE(Confetti()->GetObject()->ActiveInHierarchy()) << "shown with the completion panel";
        const Engine::Vector2 centre = GridCentre();
        const size_t count = Confetti()->Flying();
        ASSERT_GT(count, 10u);

        host->StepSeconds(0.3f);
        auto early = Pieces();
        ASSERT_EQ(early.size(), count);
        // The start values lie beyond any real position, so the first piece replaces them.
        float highest = -1e9f, spreadLeft = 1e9f, spreadRight = -1e9f;
        for (auto p : early) {
            highest = std::max(highest, p.y);
            spreadLeft = std::min(spreadLeft, p.x);
            spreadRight = std::max(spreadRight, p.x);
        }
        EXPECT_GT(highest, centre.y + 100) << "they fly up first";
        EXPECT_LT(spreadLeft, centre.x - 100);
        EXPECT_GT(spreadRight, centre.x + 100);

        host->StepSeconds(1.0f);
        auto later = Pieces();
        float meanEarly = 0, meanLater = 0;
        for (auto p : early) meanEarly += p.y / early.size();
        for (auto p : later) meanLater += p.y / later.size();
        EXPECT_LT(meanLater, meanEarly) << "then fall";
        Engine::Object* node = Confetti()->GetObject();
        // Holds the lowest alpha found; one piece below 1 is enough.
        float faded = 1;
        for (size_t i = 0; i < node->ChildCount(); ++i)
            faded = std::min(faded, node->GetChild(i)->GetComponent<Engine::Image>()->color.a);
        EXPECT_LT(faded, 1) << "and fade";

        if (win == 0) firstPaths = early;
        else EXPECT_NE(early, firstPaths) << "a new burst every time";

        // 1.3 s of the burst have already played, so a full lifetime more runs past its end.
        host->StepSeconds(Confetti()->lifetime);
        EXPECT_EQ(Confetti()->Flying(), 0u);
        EXPECT_TRUE(Pieces().empty());
    }
}

}  // namespace BoardTest
