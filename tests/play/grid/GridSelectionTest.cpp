#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/grid/GridFixture.h"
#include "play/SelectWord.h"

namespace GridTest {
namespace {

using Engine::Vector2;

class GridSelection : public GridTestBase {};

TEST_F(GridSelection, LaysOutSquareCellsCentredInTheContainer) {
    // 4 columns by 5 rows: the rows decide the side, the block is centred across.
    auto b = std::make_shared<Game::Board>();
    b->Init(5, 4);
    b->UsedWords = {"x"};
    Start(b);
    EXPECT_FLOAT_EQ(grid->CellSize(), 200);
    EXPECT_EQ(grid->GetLetter(0, 0)->GetObject()->anchoredPosition, Vector2(200, -100));
    EXPECT_EQ(grid->GetLetter(4, 3)->GetObject()->anchoredPosition, Vector2(800, -900));
    EXPECT_EQ(grid->GetLetter(0, 4), nullptr);

    auto big = std::make_shared<Game::Board>();
    big->Init(12, 12);
    big->UsedWords = {"x"};
    Start(big);
    EXPECT_FLOAT_EQ(grid->CellSize(), 1000.0f / 12);
    EXPECT_EQ(grid->LetterContainer()->ChildCount(), 144u);  // the old cells are gone
    EXPECT_FLOAT_EQ(grid->GetLetter(11, 11)->GetObject()->anchoredPosition.x, 1000 - 1000.0f / 24);
}

TEST_F(GridSelection, CellsShowTheBoardInUpperCaseFadingIn) {
    Start();
    Engine::Text* text = grid->GetLetter(2, 1)->characterText.Get();
    EXPECT_EQ(text->text, "E");
    host->StepSeconds(1);
    EXPECT_FLOAT_EQ(text->color.a, 1);
    EXPECT_EQ(text->color, grid->letterColor);
}

TEST_F(GridSelection, HitTestOwnsLeftAndLowerEdgesOnly) {
    Start();
    struct Case {
        Vector2 point;
        int row, col;  // -1: no cell
    } cases[] = {
        {{40, 1260}, 0, 0},       // lower-left corner of the first cell
        {{239.9f, 1459.9f}, 0, 0},
        {{240, 1300}, 0, 1},      // its right edge is the next cell's left edge
        {{100, 1460}, -1, -1},    // top edge of the grid
        {{39.9f, 1300}, -1, -1},  // left of the grid
        {{1040, 1300}, -1, -1},   // right edge of the grid
        {{1039.9f, 460}, 4, 4},
        {{500, 460}, 4, 2},       // lower edge of the grid still belongs to row 4
        {{500, 459.9f}, -1, -1},
    };
    for (const auto& c : cases) {
        Game::LetterItem* hit = grid->GetLetterByScreenPosition(c.point);
        if (c.row < 0) {
            EXPECT_EQ(hit, nullptr) << c.point.x << "," << c.point.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.point.x << "," << c.point.y;
            EXPECT_EQ(hit->Row, c.row) << c.point.x << "," << c.point.y;
            EXPECT_EQ(hit->Col, c.col) << c.point.x << "," << c.point.y;
        }
    }
}

TEST_F(GridSelection, DragSnapsToTheNearestCellOnTheEightLines) {
    Start();
    struct Case {
        Vector2 to;
        const char* word;
    } cases[] = {
        {Cell(0, 3), "CATM"},
        {Cell(2, 2), "COA"},                     // diagonal
        {Cell(2, 1), "CO"},                      // off the lines: (1,1), (2,0), (2,2) tie; row-major first wins
        {Cell(3, 3) + Vector2(20, -15), "COAM"},  // a little off the diagonal keeps it
        {{2000, 1360}, "CATMN"},                 // past the right edge: the border cell
        {{140, -500}, "CDSHQ"},                  // far below the grid
        {Cell(0, 0) + Vector2(30, 30), "C"},
    };
    for (const auto& c : cases) {
        host->Press(Cell(0, 0));
        host->MoveTo(c.to);
        EXPECT_TRUE(grid->IsSelecting());
        EXPECT_EQ(grid->GetSelectWord(), c.word) << c.word;
        EXPECT_EQ(grid->selectWord->selectText->text, c.word);
        host->Release(c.to);
        Settle();
    }
    EXPECT_TRUE(board->FoundWords.Empty());
}

TEST_F(GridSelection, SelectionWhitensItsRunAndReleaseRestoresTheLetters) {
    Start();
    host->StepSeconds(1);
    host->Press(Cell(1, 0));
    host->MoveTo(Cell(1, 2));
    EXPECT_EQ(grid->GetLetter(1, 1)->characterText->color, Engine::Color::White());
    EXPECT_EQ(grid->GetLetter(0, 1)->characterText->color, grid->letterColor);
    host->Release(Cell(1, 2));
    EXPECT_EQ(grid->GetLetter(1, 1)->characterText->color, Engine::Color::White());  // found: stays white
    host->Drag(Cell(3, 0), Cell(3, 2));
    EXPECT_EQ(grid->GetLetter(3, 1)->characterText->color, grid->letterColor);
}

TEST_F(GridSelection, DraggingAListedWordRecordsItOnce) {
    Start();
    int colour = grid->HighLightIndex();
    DragCells(0, 0, 0, 2);
    EXPECT_TRUE(grid->IsPlaying());
    EXPECT_EQ(board->FoundWords.Items(), std::vector<std::string>{"cat"});
    ASSERT_EQ(board->HighLights.size(), 1u);
    const Game::HighLight& record = board->HighLights[0];
    EXPECT_EQ(record.StartLetterPosition, (Game::Vector2Int{0, 0}));
    EXPECT_EQ(record.EndLetterPosition, (Game::Vector2Int{0, 2}));
    EXPECT_FLOAT_EQ(record.Color.a, 0.8f);
    EXPECT_FLOAT_EQ(record.Color.r, grid->highLightColors[colour].r);
    EXPECT_EQ(foundWords, std::vector<std::string>{"CAT"});
    EXPECT_TRUE(host->Logged("found word: CAT"));
    EXPECT_EQ(grid->Layer()->HighLights().size(), 1u);  // the capsule stays
    EXPECT_EQ(grid->FoundLetters().size(), 3u);
    Settle();
    EXPECT_FALSE(grid->IsPlaying());
    EXPECT_FALSE(grid->selectWord->GetObject()->ActiveSelf());

    // A word with a space is found by its letters alone.
    DragCells(2, 0, 2, 4);
    EXPECT_EQ(board->FoundWords.Items(), (std::vector<std::string>{"cat", "seaox"}));
    EXPECT_EQ(foundWords.back(), "SEAOX");
    EXPECT_EQ(allFound, 0);
}

TEST_F(GridSelection, RunsThatAreNotAnUnfoundWordChangeNothing) {
    Start();
    DragCells(0, 0, 0, 2);
    Settle();
    int colour = grid->HighLightIndex();
    struct Case {
        int r0, k0, r1, k1;
        const char* why;
    } cases[] = {
        {1, 2, 1, 0, "dog backwards"},
        {3, 0, 3, 0, "a tap on one letter"},
        {0, 0, 0, 2, "cat again"},
        {3, 0, 3, 3, "no word"},
    };
    for (const auto& c : cases) {
        host->Press(Cell(c.r0, c.k0));
        if (c.r0 != c.r1 || c.k0 != c.k1) host->MoveTo(Cell(c.r1, c.k1));
        host->Release(Cell(c.r1, c.k1));
        EXPECT_TRUE(grid->IsPlaying()) << c.why;
        EXPECT_TRUE(grid->selectWord->IsPlaying()) << c.why;
        host->Step();
        EXPECT_EQ(grid->Layer()->HighLights().size(), 1u) << c.why;  // the attempt's capsule is gone
        Settle();
        EXPECT_FALSE(grid->IsPlaying()) << c.why;
    }
    EXPECT_EQ(board->FoundWords.Count(), 1u);
    EXPECT_EQ(board->HighLights.size(), 1u);
    EXPECT_EQ(grid->HighLightIndex(), colour);
    EXPECT_EQ(foundWords.size(), 1u);
}

TEST_F(GridSelection, EachStepOfASelectionHasItsSound) {
    using Clips = std::vector<std::string>;
    Start();
    Sounds();
    host->Click({20, 20});  // off the grid: no selection, no sound
    EXPECT_EQ(Sounds(), Clips{});
    host->Click(Cell(3, 0));
    EXPECT_EQ(Sounds(), (Clips{"Audio/gameBoard_click_letter", "Audio/word_select_wrong"}));
    Settle();
    DragCells(0, 0, 0, 2);
    EXPECT_EQ(Sounds(), (Clips{"Audio/gameBoard_click_letter", "Audio/choose_right_word"}));
    Settle();
    DragCells(1, 0, 1, 2);
    Settle();
    Sounds();
    DragCells(2, 0, 2, 4);
    EXPECT_EQ(Sounds(), (Clips{"Audio/gameBoard_click_letter", "Audio/choose_right_word_last"}));
}

TEST_F(GridSelection, AListedWordCountsAlongAnyRun) {
    Start();
    DragCells(4, 2, 4, 4);
    EXPECT_EQ(board->FoundWords.Items(), std::vector<std::string>{"cat"});
    ASSERT_EQ(board->HighLights.size(), 1u);
    EXPECT_EQ(board->HighLights[0].StartLetterPosition, (Game::Vector2Int{4, 2}));
    EXPECT_EQ(board->HighLights[0].EndLetterPosition, (Game::Vector2Int{4, 4}));
}

TEST_F(GridSelection, APressCutsTheSuccessClipAndTheLastWordCompletesOnce) {
    Start();
    DragCells(0, 0, 0, 2);
    Settle();
    DragCells(1, 0, 1, 2);
    Settle();
    DragCells(2, 0, 2, 4);
    ASSERT_TRUE(grid->IsPlaying());
    EXPECT_EQ(allFound, 0);
    host->Press(Cell(3, 0));  // during the last word's clip
    EXPECT_EQ(allFound, 1);
    EXPECT_FALSE(grid->IsPlaying());
    EXPECT_TRUE(grid->IsSelecting());
    host->Release(Cell(3, 0));
    Settle();
    EXPECT_EQ(allFound, 1);

    // The last word gets no glow at release; then every capsule glows at once.
    auto capsules = grid->Layer()->HighLights();
    ASSERT_EQ(capsules.size(), 3u);
    EXPECT_EQ(capsules[0]->GetObject()->ChildCount(), 2u);
    EXPECT_EQ(capsules[1]->GetObject()->ChildCount(), 2u);
    EXPECT_EQ(capsules[2]->GetObject()->ChildCount(), 1u);
}

TEST_F(GridSelection, SecondFingerPressIsIgnoredButItsReleaseCompletes) {
    Start();
    host->Press(Cell(1, 0), 0);
    host->MoveTo(Cell(1, 2), 0);
    host->Press(Cell(4, 4), 1);
    EXPECT_EQ(grid->GetSelectWord(), "DOG");
    host->Release(Cell(4, 4), 1);
    host->Release(Cell(1, 2), 0);
    EXPECT_EQ(board->FoundWords.Items(), std::vector<std::string>{"dog"});
}

TEST_F(GridSelection, ATwoColourPaletteGivesColourZeroThenOne) {
    grid->highLightColors = {Engine::Color{1, 0, 0, 1}, Engine::Color{0, 0, 1, 1}};
    Start();
    DragCells(0, 0, 0, 2);
    Settle();
    DragCells(1, 0, 1, 2);
    Settle();
    DragCells(2, 0, 2, 4);
    ASSERT_EQ(board->HighLights.size(), 3u);
    EXPECT_EQ(board->HighLights[0].Color, (Game::Color{1, 0, 0, 0.8f}));
    EXPECT_EQ(board->HighLights[1].Color, (Game::Color{0, 0, 1, 0.8f}));
    EXPECT_EQ(board->HighLights[2].Color, (Game::Color{0, 0, 1, 0.8f}));
}

TEST_F(GridSelection, DrawsNeverPickTheLastColourWhileOthersRemain) {
    grid->highLightColors.resize(8, Engine::Color::White());
    for (int i = 0; i < 40; ++i) {
        Start();
        EXPECT_NE(grid->HighLightIndex(), 7);
        EXPECT_EQ(grid->ColorIndexes().size(), 8u);
    }
}

TEST_F(GridSelection, TheSameColourSeedGivesTheSameCapsules) {
    grid->highLightColors.resize(6, Engine::Color::White());
    for (size_t i = 0; i < 6; ++i) grid->highLightColors[i].r = static_cast<float>(i) / 10;
    auto play = [&] {
        grid->SeedColors(2024);
        Start();
        DragCells(0, 0, 0, 2);
        Settle();
        DragCells(2, 0, 2, 4);
        Settle();
        std::vector<Game::Color> colours;
        for (const auto& record : board->HighLights) colours.push_back(record.Color);
        return colours;
    };
    const auto first = play();
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(play(), first);
}

TEST_F(GridSelection, IsFindWordComparesNormalisedForms) {
    Start();
    board->FoundWords.Add("dog");
    struct Case {
        const char* word;
        bool found;
    } cases[] = {{"CAT", true}, {"seaox", true}, {"Sea-Ox", true}, {"sea'ox", true},
                 {"DOG", false}, {"tac", false}, {"ca", false}, {"", false}};
    for (auto [word, found] : cases) EXPECT_EQ(grid->IsFindWord(word), found) << word;
}

}  // namespace
}  // namespace GridTest
