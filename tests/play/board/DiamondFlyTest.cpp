/*
 * Drives the diamond reward animation through StaticData::AddDiamonWithAnim and watches it by
 * counting the icons that the pool has handed out. The tests cover the balance, the icon count and
 * the completion action, then which waits follow real time and which follow game time, and last a
 * scene without a pool.
 */
#include "play/board/BoardFixture.h"

#include "engine/time/Time.h"
#include "ui/widgets/DiamondFly.h"

namespace BoardTest {

using Game::StaticData;

class DiamondFlyTest : public BoardTestBase {
protected:
    // The pool keeps its icons by template; no list for this template counts as no icons.
    size_t IconsInFlight() const {
        auto* list = UI::DiamondPool::Ins()->ListOf(LumoUI::UIMod<>::GetTemplate(UI::DiamondFly::DIAMOND_TEMPLATE));
        return list ? list->SpawnedCount() : 0;
    }
};

TEST_F(DiamondFlyTest, TheBalanceRisesAtOnceAndOneIconFliesPerTwentyDiamonds) {
    // 30 / 20 = 1.5 becomes 2 icons, 100 / 20 gives 5, and 5000 / 20 = 250 is held to 100.
    struct Case {
        int added;
        size_t icons;
    } cases[] = {{30, 2}, {100, 5}, {5000, 100}};
    for (auto c : cases) {
        int before = StaticData::DiamondNum();
        bool done = false;
        StaticData::AddDiamonWithAnim(c.added, 0, {100, 100}, {900, 1800}, true, [&] { done = true; });
        EXPECT_EQ(StaticData::DiamondNum(), before + c.added) << c.added;
        host->Step();
        EXPECT_EQ(IconsInFlight(), c.icons) << c.added;
        // Hop 0.4 s, then one icon every 0.2 s; the action follows the last start.
        host->StepSeconds(0.4f + 0.2f * static_cast<float>(c.icons) + 0.1f);
        EXPECT_TRUE(done) << c.added;
        host->StepSeconds(0.5f);
        EXPECT_EQ(IconsInFlight(), 0u) << "every icon went back to the pool";
    }
}

TEST_F(DiamondFlyTest, TheStartDelayIsRealTimeButTheSpacingIsGameTime) {
    // A scale of 0 stops game time while the host's steps still advance real time.
    Engine::Time::SetTimeScale(0);
    bool done = false;
    StaticData::AddDiamonWithAnim(100, 1, {100, 100}, {900, 1800}, false, [&] { done = true; });
    host->StepSeconds(0.9f);
    EXPECT_EQ(IconsInFlight(), 0u);
    // 0.9 + 0.2 = 1.1 s, just past the one-second delay.
    host->StepSeconds(0.2f);
    EXPECT_EQ(IconsInFlight(), 5u) << "the delay ended with the game paused";
    host->StepSeconds(3);
    EXPECT_FALSE(done) << "the 0.2 s waits stand still";
    Engine::Time::SetTimeScale(1);
    // The hop and five starts need 0.4 + 5 x 0.2 = 1.4 s of game time.
    host->StepSeconds(1.5f);
    EXPECT_TRUE(done);
}

TEST_F(DiamondFlyTest, WithoutAPoolTheActionRunsAtOnce) {
    Engine::Object::Destroy(UI::DiamondPool::Ins()->GetObject());
    // The step lets the destruction take effect before the diamonds are added.
    host->Step();
    bool done = false;
    StaticData::AddDiamonWithAnim(40, 0, {}, {}, true, [&] { done = true; });
    EXPECT_TRUE(done);
}

}  // namespace BoardTest
