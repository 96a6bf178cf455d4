/*
 * Drives the theme list and the dialogs behind it as a player would, by taps from the hall, then
 * reads the result from the screen stack, the tiles and the game controller. Tiles are found by
 * theme name and exist only while they are in or near view, so a missing tile can simply mean one
 * that is scrolled away. Unlocks are written straight into the controller's sets, and when that
 * happens matters: before the list opens they shape its first order, afterwards they wait for a
 * re-sort. Taps and changes are followed by a frame or more so that the screens can catch up
 * before they are checked.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycleGridView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "ui/screens/DifficultyBoard.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/screens/ThemeBoard.h"
#include "ui/screens/ThemeItem.h"
#include "ui/screens/ThemeItemController.h"
#include "ui/screens/ThemeUnLockDialog.h"
#include "ui/widgets/CommonTip.h"

namespace HallTest {

using Game::GameController;
using Game::StaticData;
using UI::ThemeBoard;

// The real first scene and the shipped themes, the list opened from the hall.
class ThemeScreensTest : public HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        RecordAds();
        // Stored before the game starts, so the hall already finds the bonus taken when it first
        // shows.
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");  // no daily bonus in the way
    }
    // A player past the first board's how-to-play.
    void StartPlayed() {
        Start();
        Controller().IsNewUser = false;
    }
    void OpenList() {
        // Starts the game only if it isn't running yet, so a test can call StartPlayed() itself
        // and change unlocks or theme types before the list is built.
        if (!Menu()) StartPlayed();
        Tap("ClassicBtn");
        host->Step();
        ASSERT_NE(ThemeBoard::Ins(), nullptr);
    }
    GameController& Controller() const { return *GameController::Ins(); }
    // An unknown name throws from at() and fails the test there, where operator[] would add an
    // empty entry.
    std::shared_ptr<Game::Theme> Theme(const std::string& name) const { return Controller().ThemesMap.at(name); }
    // The names in the board's own order, including themes whose tiles are out of view; compare
    // Tile(), which finds live tiles alone.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> names;
        for (const auto& theme : ThemeBoard::Ins()->Shown()) names.push_back(theme->Name);
        return names;
    }
    // Gives null for a theme without a live tile. The list must be open, as the board's instance
    // is used unchecked.
    Engine::Object* Tile(const std::string& name) const {
        return Instance(ThemeBoard::TEMPLATE)->Find("List/Content/" + name);
    }
    // A missing tile or part counts as not shown, so a test expecting false should first make sure
    // that the tile exists.
    bool TileShows(const std::string& name, const char* part) const {
        Engine::Object* o = Tile(name) ? Tile(name)->Find(part) : nullptr;
        return o && o->ActiveInHierarchy();
    }
    void TapTab(const char* tab) {
        TapOn(Instance(ThemeBoard::TEMPLATE)->Find(std::string("Tabs/") + tab));
        host->Step();
    }
    // The screen named by `tpl` has to be open, since its instance is used without a check.
    Engine::Object* InTop(const std::string& tpl, const std::string& path) const { return Instance(tpl)->Find(path); }
};

TEST_F(ThemeScreensTest, EachTabListsItsThemesUnlockedFirstInTheirOrder) {
    OpenList();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"ANIMAL", "FOOD", "COLOR", "FOOTBALL", "MUSIC", "AT_THE_HOUSE",
                                                      "MOVIES", "AT_THE_BEACH", "JOBS", "GAMES", "COUNTRY", "FASHION",
                                                      "CARTOON", "COMPUTER"}));
    TapTab("Special");
    EXPECT_EQ(ThemeBoard::Ins()->ActiveType(), Game::ThemeType::Special);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"CHRISTMAS", "HALLOWEEN", "NEW_YEARS", "FESTIVAL", "OLYMPICS",
                                                      "MILITARY", "PREHISTORIC", "SCARY_MOVIES"}));

    // Unlocked meanwhile: the open list keeps its order; the next opening moves them forward.
    Controller().UnlockThemesSet.Add("PREHISTORIC");
    // Added after PREHISTORIC yet listed before it below: among unlocked themes the order is the
    // themes' own, not the order of unlocking.
    Controller().UnlockThemesSet.Add("NEW_YEARS");
    // Leaving the tab and coming back makes the board sort again; a tap on the tab already open is
    // not what is tested here.
    TapTab("Pop");
    TapTab("Special");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"CHRISTMAS", "NEW_YEARS", "PREHISTORIC", "HALLOWEEN", "FESTIVAL",
                                                      "OLYMPICS", "MILITARY", "SCARY_MOVIES"}))
        << "a tab change re-sorts";
    // A new sort would put it fourth, after PREHISTORIC. Covering the board with an overlay and
    // uncovering it must leave it last.
    Controller().UnlockThemesSet.Add("SCARY_MOVIES");
    Menu()->Overlay({std::string(UI::ModMenu::ALPHA_BG_BLOCK)});
    Menu()->Back(true);
    host->Step();
    EXPECT_EQ(ShownNames().back(), "SCARY_MOVIES") << "coming back does not re-sort";
}

TEST_F(ThemeScreensTest, TilesShowTheLockAndPriceOrTheArrowAndNewMark) {
    StartPlayed();
    // Unlocked before the list opens but never played, so it should carry the New mark just as
    // ANIMAL does.
    Controller().UnlockThemesSet.Add("MOVIES");
    OpenList();
    // Starting one Easy game on FOOD is what makes it a played theme; its tile then loses the New
    // mark while ANIMAL and MOVIES keep theirs.
    TapOn(Tile("FOOD"));
    host->Step();
    TapOn(InTop(UI::DifficultyBoard::TEMPLATE, "Panel/EasyBtn"));
    host->Step();
    Menu()->Back(true);  // the game screen, as a finished game leaves it
    Menu()->Back(true);  // and the difficulty dialog
    host->Step();
    const std::string played = "FOOD";
    struct Case {
        std::string theme;
        bool locked, isNew;
        const char* price;
    } cases[] = {{played, false, false, ""}, {"ANIMAL", false, true, ""}, {"MOVIES", false, true, ""},
                 {"JOBS", true, false, "380"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        // Needed before the checks below, because TileShows() also answers false for a tile that
        // isn't there.
        ASSERT_NE(Tile(c.theme), nullptr);
        EXPECT_EQ(TileShows(c.theme, "Price"), c.locked);
        EXPECT_EQ(TileShows(c.theme, "Mask"), c.locked);
        EXPECT_EQ(TileShows(c.theme, "Price/Lock"), c.locked);
        EXPECT_EQ(TileShows(c.theme, "Arrow"), !c.locked);
        EXPECT_EQ(TileShows(c.theme, "New"), c.isNew);
        auto* picture = Tile(c.theme)->Find("Picture")->GetComponent<Engine::Image>();
        // A locked theme has a picture of its own, so the sprite must change with the lock and not
        // just the parts laid over it.
        EXPECT_EQ(picture->sprite, c.locked ? Theme(c.theme)->LockIcon() : Theme(c.theme)->Icon());
        if (c.locked) {
            EXPECT_EQ(Tile(c.theme)->Find("Price/Amount")->GetComponent<Engine::Text>()->text, c.price);
        }
    }
    // The last tile is below the fold until the list is scrolled to it.
    EXPECT_EQ(Tile("COMPUTER"), nullptr);
    // Index 13 is the last of the tab's fourteen themes, counted from 0. The frame after it lets
    // the grid build the tile.
    Instance(ThemeBoard::TEMPLATE)->Find("List")->GetComponent<Engine::RecycleGridView>()->ScrollToIndex(13);
    host->Step();
    ASSERT_NE(Tile("COMPUTER"), nullptr);
    EXPECT_EQ(Tile("COMPUTER")->Find("Price/Amount")->GetComponent<Engine::Text>()->text, "680");
}

TEST_F(ThemeScreensTest, AThemeJustUnlockedRevealsItsPictureOnceOnItsTile) {
    OpenList();
    Controller().UnlockThemesSet.Add("JOBS");
    // The first set makes the theme unlocked, this one marks its reveal as still to be played. The
    // overlay opened and closed next makes the board show its tiles again, which starts the
    // reveal.
    Controller().CutUnLockedThemes.Add("JOBS");
    Menu()->Overlay({std::string(UI::ModMenu::ALPHA_BG_BLOCK)});
    Menu()->Back(true);
    host->Step(2);
    auto* picture = Tile("JOBS")->Find("Picture")->GetComponent<Engine::Image>();
    EXPECT_EQ(picture->sprite, Theme("JOBS")->Icon());
    // Two frames in, the picture already has the unlocked sprite but is still nearly transparent.
    EXPECT_LT(picture->color.a, 0.2f) << "fading in";
    EXPECT_TRUE(TileShows("JOBS", "Unlocked")) << "the open lock";
    EXPECT_FALSE(TileShows("JOBS", "Price"));
    // The mark is gone as soon as the reveal begins, so showing the list again can't replay it.
    EXPECT_FALSE(Controller().IsCutUnLock(*Theme("JOBS"))) << "consumed by the first showing";
    // Long enough for the fade to end: full alpha, and the open lock gone.
    host->StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(picture->color.a, 1);
    EXPECT_FALSE(TileShows("JOBS", "Unlocked"));

    // Covers and uncovers the list a second time. A replayed reveal would be near zero alpha after
    // one frame, so finding 1 proves it ran once.
    Menu()->Overlay({std::string(UI::ModMenu::ALPHA_BG_BLOCK)});
    Menu()->Back(true);
    host->Step();
    EXPECT_FLOAT_EQ(picture->color.a, 1) << "shown plainly afterwards";
}

TEST_F(ThemeScreensTest, AListOfEveryThemeScrollsOnAFewRecycledTiles) {
    StartPlayed();
    // Done before the list opens, so that the first tab takes in all 32 themes and is far longer
    // than the view.
    for (auto& theme : Controller().Themes) theme->Type = Game::ThemeType::Pop;
    OpenList();
    ASSERT_EQ(ShownNames().size(), 32u);
    auto* grid = Instance(ThemeBoard::TEMPLATE)->Find("List")->GetComponent<Engine::RecycleGridView>();
    std::set<std::string> seen;
    // GetCell() gives null for an index without a live tile, so each look adds just the themes now
    // on tiles. The set keeps a theme seen in several looks from counting twice.
    auto look = [&] {
        for (int i = 0; i < 32; ++i)
            if (Engine::Object* cell = grid->GetCell(i)) seen.insert(cell->GetComponent<UI::ThemeItem>()->ThemeName());
    };
    Engine::Vector2 centre = host->ScreenCenter("UIRoot/GameArea/SafeArea/ModMenu");
    for (int step = 0; step < 12; ++step) {
        look();
        // Queued as input, so the wheel takes the app's normal route during a frame; the negative
        // y moves toward the end of the list. The time stepped after it lets the scrolling act
        // before the next look.
        host->GetApp().QueueInput([centre] { Engine::Input::FeedScroll(centre, {0, -3}); });
        host->StepSeconds(0.3f);
    }
    // The loop looks before it scrolls, so the tiles brought in by the last turn need this extra
    // look.
    look();
    EXPECT_EQ(seen.size(), 32u) << "every theme came into view";
    EXPECT_EQ(grid->GetCell(31) != nullptr, true) << "the wheel reached the end";
    auto* maker = Instance(ThemeBoard::TEMPLATE)->Find("List/Content")->GetComponent<UI::ThemeItemController>();
    // Counts the tiles ever made during the scrolling, where the next check counts those live at
    // the end. One tile per theme would give 32 here.
    EXPECT_LE(maker->MadeCount(), 18) << "tiles are reused, not made per theme";
    EXPECT_LT(grid->VisibleCellCount(), 18);
}

TEST_F(ThemeScreensTest, EachDifficultyStartsABoardOfItsSizeOnTheChosenTheme) {
    // Each button must set both the controller's difficulty and the board's row count, so a button
    // wired to the wrong level fails on either.
    struct Case {
        const char* button;
        Game::Difficulty difficulty;
        int rows;
    } cases[] = {{"Panel/EasyBtn", Game::Difficulty::Easy, 6},
                 {"Panel/MediumBtn", Game::Difficulty::Medium, 9},
                 {"Panel/HardBtn", Game::Difficulty::Hard, 11}};
    OpenList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TapOn(Tile("FOOD"));
        host->Step();
        ASSERT_EQ(Stack().back(), UI::DifficultyBoard::TEMPLATE);
        EXPECT_EQ(InTop(UI::DifficultyBoard::TEMPLATE, "Panel/ThemeName")->GetComponent<Engine::Text>()->text, "Food");
        TapOn(InTop(UI::DifficultyBoard::TEMPLATE, c.button));
        host->Step();
        EXPECT_EQ(Controller().CurrentTheme->Name, "FOOD");
        EXPECT_EQ(Controller().CurrentDifficulty, c.difficulty);
        EXPECT_EQ(Controller().CurrentBoard->RowSize, c.rows);
        EXPECT_EQ(Stack().back(), "UI/GameBoard");
        EXPECT_EQ(Stack()[Stack().size() - 2], UI::DifficultyBoard::TEMPLATE) << "left open under the game";
        Menu()->Back(true);  // the game screen, as a finished game leaves it
        Menu()->Back(true);  // and the dialog
        // The screens were closed by hand and not by finishing a game, so the controller's state
        // is put back by hand as well before the next case.
        Controller().SetCurrentUiState(GameController::UiState::Hall);
        host->Step();
    }
}

TEST_F(ThemeScreensTest, TheUnlockDialogOffersVideosOnlyAtTheOnePrice) {
    OpenList();
    TapTab("Special");
    struct Case {
        const char* theme;
        bool video;
    } cases[] = {{"HALLOWEEN", true}, {"NEW_YEARS", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        TapOn(Tile(c.theme));
        host->Step();
        ASSERT_EQ(Stack().back(), UI::ThemeUnLockDialog::TEMPLATE);
        Engine::Object* buy = InTop(UI::ThemeUnLockDialog::TEMPLATE, "Panel/UnlockBtn");
        // A marker holding the place for a lone buy button. With videos on offer the button must
        // stand elsewhere, without them within one unit of it, so the distance check has to come
        // out opposite to c.video.
        Engine::Object* spot = InTop(UI::ThemeUnLockDialog::TEMPLATE, "Panel/UnlockBtnPos");
        EXPECT_EQ(InTop(UI::ThemeUnLockDialog::TEMPLATE, "Panel/VideoBtn")->ActiveInHierarchy(), c.video);
        EXPECT_EQ(Engine::Vector2::Distance(buy->Position(), spot->Position()) < 1, !c.video)
            << "a lone buy button moves to the middle";
        // Both themes are still locked, so the dialog's picture is grey whether or not it offers
        // videos.
        EXPECT_EQ(InTop(UI::ThemeUnLockDialog::TEMPLATE, "Panel/Picture")->GetComponent<Engine::Image>()->IsGreyscale(),
                  true);
        Menu()->Back(true);
        host->Step();
    }
}

TEST_F(ThemeScreensTest, BuyingPaysThePriceOrOpensTheNotEnoughDialog) {
    // Exactly the price of JOBS, to test the edge: 380 - 380 leaves 0 and the purchase must go
    // through. The empty balance then serves the failing purchase further down.
    StaticData::SetDiamondNum(380);
    OpenList();
    TapOn(Tile("JOBS"));
    host->Step();
    TapOn(InTop(UI::ThemeUnLockDialog::TEMPLATE, "Panel/UnlockBtn"));
    host->Step();
    EXPECT_EQ(StaticData::DiamondNum(), 0) << "exactly the price";
    EXPECT_TRUE(Controller().IsUnlock(*Theme("JOBS")));
    EXPECT_TRUE(host->Played("Audio/theme_unlock"));
    // A successful purchase closes the unlock dialog by itself, which brings the list back to the
    // top.
    EXPECT_EQ(Stack().back(), ThemeBoard::TEMPLATE);

    TapOn(Tile("AT_THE_BEACH"));
    host->Step();
    TapOn(InTop(UI::ThemeUnLockDialog::TEMPLATE, "Panel/UnlockBtn"));
    host->Step();
    EXPECT_EQ(Stack().back(), "UI/DiamondNotEnoughDialog");
    // Third from the top, since another entry of the stack lies between the two dialogs.
    EXPECT_EQ(Stack()[Stack().size() - 3], UI::ThemeUnLockDialog::TEMPLATE) << "the unlock dialog stays beneath";
    EXPECT_FALSE(Controller().IsUnlock(*Theme("AT_THE_BEACH")));

    // Unlocked elsewhere while the dialog is open (three videos on another visit).
    Menu()->Back(true);
    host->Step();
    // Unlocks the theme behind the open dialog's back. The balance is still 0, so the next tap
    // finds a theme both already unlocked and too dear; the tip about the unlock is the one
    // expected.
    Controller().FreeUnlockTheme(*Theme("AT_THE_BEACH"));
    TapOn(InTop(UI::ThemeUnLockDialog::TEMPLATE, "Panel/UnlockBtn"));
    host->Step();
    EXPECT_EQ(UI::CommonTip::Ins()->Content->text, "The theme has already unlock.");
}

// The window turned while the list is up: the tiles already on screen move with the list's new
// width, as those scrolled in later are placed, and stay centred inside it.
TEST_F(ThemeScreensTest, TheTilesOnScreenFollowTheListWhenTheWindowTurns) {
    OpenList();
    auto* grid = Instance(ThemeBoard::TEMPLATE)->Find("List")->GetComponent<Engine::RecycleGridView>();
    Engine::Object* view = Instance(ThemeBoard::TEMPLATE)->Find("List");
    // Corner 0 is used for the left edge and corner 2, diagonally opposite, for the right.
    auto horizontal = [](Engine::Object* o) {
        Engine::Vector2 corners[4];
        o->GetWorldCorners(corners);
        return std::pair<float, float>{corners[0].x, corners[2].x};
    };
    // Wide, tall and wide again, so the list's width changes at every turn with the same list left
    // open.
    for (Engine::Vector2 screen : {Engine::Vector2{1600, 900}, Engine::Vector2{720, 1280}, Engine::Vector2{1200, 750}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        host->GetApp().ResizeScreen(screen);
        host->Step(2);
        auto [viewLeft, viewRight] = horizontal(view);
        // Started at the opposite edges, so the first live tile replaces both values and later
        // ones can only widen the block.
        float left = viewRight, right = viewLeft;
        int live = 0;
        for (int i = 0; i < grid->ItemCount(); ++i) {
            Engine::Object* cell = grid->GetCell(i);
            // Indices scrolled out of view have no tile and say nothing about the layout.
            if (!cell) continue;
            ++live;
            auto [cellLeft, cellRight] = horizontal(cell);
            EXPECT_GE(cellLeft, viewLeft - 0.5f) << i;
            EXPECT_LE(cellRight, viewRight + 0.5f) << i;
            left = std::min(left, cellLeft);
            right = std::max(right, cellRight);
        }
        // Without any tile both margins would equal the full view width, e.g. 1600 and 1600, and
        // the centring check below would pass on nothing.
        ASSERT_GT(live, 0);
        EXPECT_NEAR(left - viewLeft, viewRight - right, 1.0f) << "the block of tiles is centred";
    }
}

// A name too long for one line wraps onto two before it shrinks, with room to spare at its
// sides, and every name in a row of tiles is drawn at one size.
TEST_F(ThemeScreensTest, TileNamesWrapBeforeTheyShrinkAtOneSizeARow) {
    OpenList();
    for (const char* tab : {"Pop", "New", "Special"}) {
        SCOPED_TRACE(tab);
        TapTab(tab);
        host->Step(2);
        // Tiles of one row share a height on screen, so the rounded y serves as the row's key;
        // rounding keeps tiny float differences from splitting a row in two. Each row gathers the
        // font sizes drawn in it, and a set of more than one means uneven names.
        std::map<int, std::set<int>> sizesByRow;
        for (const auto& theme : ThemeBoard::Ins()->Shown()) {
            Engine::Object* tile = Tile(theme->Name);
            if (!tile) continue;
            auto* name = tile->Find("Name")->GetComponent<Engine::Text>();
            const Engine::TextLayout& layout = name->Layout();
            // The laid-out text must fit the width of its own label, whether it got there by
            // wrapping or by shrinking.
            EXPECT_LE(layout.width, name->GetObject()->RectSize().x) << theme->Name;
            EXPECT_LE(layout.lines.size(), 2u) << theme->Name;
            sizesByRow[static_cast<int>(std::lround(tile->Position().y))].insert(layout.fontSize);
            if (theme->Name == "AT_THE_AIRPORT" || theme->Name == "AMERICAN_CITIES") {
                EXPECT_EQ(layout.lines.size(), 2u) << theme->Name;
                // The laid-out size equals the size set on the label, so these two names were
                // wrapped and not shrunk.
                EXPECT_EQ(layout.fontSize, name->fontSize) << theme->Name << " at its full size";
            }
        }
        // With no live tiles the loop below would check nothing and still pass.
        ASSERT_FALSE(sizesByRow.empty());
        for (const auto& [y, sizes] : sizesByRow) EXPECT_EQ(sizes.size(), 1u) << "the row at " << y;
    }
}

}  // namespace HallTest
