#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/FontScale.h"
#include "play/Tip.h"
#include "play/grid/GridFixture.h"
#include "services/GameServices.h"

namespace GridTest {
namespace {

using Engine::Vector2;

class GridFeedback : public GridTestBase {};

TEST_F(GridFeedback, CapsulesCoverTheRunAndTurnWithIt) {
    Start();
    float t = grid->CellSize() * grid->highLightScale;
    struct Case {
        int r0, k0, r1, k1;
        float rotation, length;
    } cases[] = {
        {0, 0, 0, 0, 0, t},                               // one cell: a square
        {0, 0, 0, 4, 0, 800 + t},
        {0, 4, 0, 0, 180, 800 + t},
        {0, 0, 2, 2, -45, 400 * std::sqrt(2.0f) + t},     // down to the right
        {2, 0, 0, 2, 45, 400 * std::sqrt(2.0f) + t},      // up to the right
        {3, 1, 0, 1, 90, 600 + t},
    };
    for (const auto& c : cases) {
        Vector2 start = Game::Grid::CellPosition(grid->GetLetter(c.r0, c.k0));
        Vector2 end = Game::Grid::CellPosition(grid->GetLetter(c.r1, c.k1));
        Engine::Image* capsule = grid->Layer()->CreateHighLight(start, Engine::Color{1, 0, 0, 0.2f});
        grid->Layer()->SetHighLight(capsule, start, end);
        Engine::Object* o = capsule->GetObject();
        EXPECT_NEAR(o->localRotation, c.rotation, 1e-3) << c.r1 << "," << c.k1;
        EXPECT_NEAR(o->sizeDelta.x * o->localScale.x, c.length, 1e-2) << c.r1 << "," << c.k1;
        EXPECT_NEAR(o->sizeDelta.y * o->localScale.y, t, 1e-3);
        EXPECT_NEAR(o->anchoredPosition.x, (start.x + end.x) / 2, 1e-3);
        EXPECT_NEAR(o->anchoredPosition.y, (start.y + end.y) / 2, 1e-3);
        EXPECT_FLOAT_EQ(capsule->color.a, 0.8f);
    }
}

// A board left and resumed: its recorded finds are drawn as a live find leaves them, white
// letters on their capsule, and the end sweep passes them by.
TEST_F(GridFeedback, RecordedFindsComeBackAsTheyWereFound) {
    auto b = SmallBoard();
    b->FoundWords.Add("dog");
    b->HighLights.push_back({{1, 0}, {1, 2}, Game::Color{0, 0.5f, 1, 0.3f}});
    const Game::Board left = *b;
    Start(b);
    auto capsules = grid->Layer()->HighLights();
    ASSERT_EQ(capsules.size(), 1u);
    EXPECT_EQ(capsules[0]->color, (Engine::Color{0, 0.5f, 1, 0.8f}));
    EXPECT_NEAR(capsules[0]->GetObject()->anchoredPosition.x, 300, 1e-3);
    EXPECT_EQ(grid->FoundLetters().size(), 3u);
    host->StepSeconds(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(grid->GetLetter(1, k)->characterText->color, Engine::Color::White()) << k;
    EXPECT_EQ(grid->GetLetter(3, 0)->characterText->color, grid->letterColor);

    // A drag across a restored find leaves its letters white.
    DragCells(0, 1, 2, 1);
    Settle();
    EXPECT_EQ(grid->GetLetter(1, 1)->characterText->color, Engine::Color::White());

    DragCells(0, 0, 0, 2);
    Settle();
    DragCells(2, 0, 2, 4);
    while (animationEnds == 0) host->Step();
    EXPECT_EQ(grid->GetLetter(1, 1)->characterText->color, Engine::Color::White()) << "not swept grey at the win";
    EXPECT_EQ(grid->GetLetter(3, 0)->characterText->color, grid->endColor);

    // A second set-up starts clean: the capsule of the first is not doubled.
    Start(std::make_shared<Game::Board>(left));
    host->Step();
    EXPECT_EQ(grid->Layer()->HighLights().size(), 1u);
    EXPECT_EQ(grid->FoundLetters().size(), 3u);
}

TEST_F(GridFeedback, EndOfBoardSweepsTheOtherLettersThenRaisesAnimationEnd) {
    Start();
    DragCells(0, 0, 0, 2);
    Settle();
    DragCells(1, 0, 1, 2);
    Settle();
    DragCells(2, 0, 2, 4);
    while (allFound == 0) host->Step();
    // Five rows: 5 x 0.13 + 0.87 = 1.52 seconds.
    host->StepSeconds(1.45f);
    EXPECT_EQ(animationEnds, 0);
    host->StepSeconds(0.1f);
    EXPECT_EQ(animationEnds, 1);
    EXPECT_EQ(grid->GetLetter(4, 4)->characterText->color, grid->endColor);
    EXPECT_EQ(grid->GetLetter(0, 0)->characterText->color, Engine::Color::White());  // a found letter
    // Flash circles are gone; the glows stay hidden under their capsules.
    EXPECT_EQ(grid->GetLetter(4, 4)->GetObject()->ChildCount(), 1u);
    host->StepSeconds(2);
    EXPECT_EQ(animationEnds, 1);
}

TEST_F(GridFeedback, HintCirclesTheFirstLetterOfTheFirstUnfoundWord) {
    std::vector<std::string> events;
    Game::GameServices::Ins().StatEvent = [&](const std::string& id, const auto&) { events.push_back(id); };
    Start();
    ASSERT_TRUE(grid->ShowTip());
    Engine::Image* marker = grid->Layer()->TipCircle();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetObject()->Parent(), grid->GetLetter(0, 0)->GetObject());
    EXPECT_EQ(marker->color, grid->highLightColors[grid->HighLightIndex()].WithAlpha(0.8f));
    // Its picture is made at the size it is shown, a texel to a screen pixel.
    Engine::Vector2 corners[4];
    marker->GetObject()->GetWorldCorners(corners);
    ASSERT_TRUE(marker->sprite && marker->sprite->texture);
    EXPECT_NEAR(marker->sprite->texture->Width(), corners[2].x - corners[0].x, 1.0f);
    EXPECT_FALSE(grid->ShowTip());  // one marker at a time
    EXPECT_TRUE(events.empty()) << "the game controller reports the hints it sells; drawing one reports nothing";
    host->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(marker->fillAmount, 1);

    // Hidden while selecting, back after the release.
    host->Press(Cell(3, 0));
    EXPECT_FALSE(marker->GetObject()->ActiveSelf());
    host->Release(Cell(3, 0));
    EXPECT_TRUE(marker->GetObject()->ActiveSelf());
    Settle();

    // Any find removes it, even of another word; the next hint marks cat again.
    DragCells(1, 0, 1, 2);
    EXPECT_EQ(grid->Layer()->TipCircle(), nullptr);
    Settle();
    ASSERT_TRUE(grid->ShowTip());
    EXPECT_EQ(grid->Layer()->TipCircle()->GetObject()->Parent(), grid->GetLetter(0, 0)->GetObject());
    Settle();
    DragCells(0, 0, 0, 2);
    Settle();
    ASSERT_TRUE(grid->ShowTip());
    EXPECT_EQ(grid->Layer()->TipCircle()->GetObject()->Parent(), grid->GetLetter(2, 0)->GetObject());
    Settle();
    DragCells(2, 0, 2, 4);
    Settle();
    EXPECT_FALSE(grid->ShowTip());  // every word found
}

TEST_F(GridFeedback, DeveloperHintDrawsAGreenCapsuleAndRecordsNothing) {
    Start();
    DragCells(0, 0, 0, 2);
    Settle();
    grid->GMShowTip();
    auto capsules = grid->Layer()->HighLights();
    ASSERT_EQ(capsules.size(), 2u);
    EXPECT_EQ(capsules[1]->color, (Engine::Color{0, 1, 0, 0.8f}));
    EXPECT_NEAR(capsules[1]->GetObject()->anchoredPosition.x, 300, 1e-3);
    EXPECT_EQ(board->HighLights.size(), 1u);
    EXPECT_TRUE(host->Logged("(1, 0)"));
}

TEST_F(GridFeedback, FontSizeScalesTheLettersWithoutARebuild) {
    Start();
    struct Case {
        Game::FontSize size;
        float scale;
    } cases[] = {{Game::FontSize::Default, 0.6f}, {Game::FontSize::Second, 0.7f}, {Game::FontSize::Third, 0.8f},
                 {static_cast<Game::FontSize>(7), 0}};
    Game::LetterItem* cell = grid->GetLetter(2, 2);
    EXPECT_FLOAT_EQ(cell->textContainer->localScale.x, 0.7f);  // the controller's size at set-up
    for (auto [size, scale] : cases) {
        EXPECT_FLOAT_EQ(Game::FontScale::GetScale(size), scale);
        grid->SetFontSize(size);
        EXPECT_FLOAT_EQ(cell->textContainer->localScale.x, scale);
        EXPECT_FLOAT_EQ(cell->textContainer->localScale.y, scale);
        EXPECT_EQ(grid->GetLetter(2, 2), cell);
    }
}

TEST_F(GridFeedback, TipPlaysAfterIdlenessAndRewindsOnInput) {
    Engine::Object* object = Engine::Object::Create("Idle");
    auto* animation = object->AddComponent<Engine::Animation>();
    animation->playAutomatically = false;
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Pulse";
    clip->length = 10;
    clip->tracks.push_back({"", "scale", {{0, {1}}, {10, {2}}}});
    animation->AddClip(clip);
    animation->defaultClip = "Pulse";
    auto* tip = object->AddComponent<Game::Tip>();
    tip->ani = animation;
    tip->waitTime = 1;
    host->StepSeconds(0.9f);
    EXPECT_FALSE(animation->IsPlaying());
    host->StepSeconds(0.3f);
    EXPECT_TRUE(animation->IsPlaying());
    host->StepSeconds(1);
    EXPECT_GT(object->localScale.x, 1.05f);
    host->Press({10, 10});
    EXPECT_FLOAT_EQ(object->localScale.x, 1);  // rewound
    host->Release({10, 10});
}

}  // namespace
}  // namespace GridTest
