/*
 * Runs two tests over a table of language, mode and difficulty: one compares the badge on the game
 * screen with the sprite loaded directly from the expected atlas, the other measures the layout of
 * the top bar. Start sets the language before it starts the game, so the board opens under it, and
 * TearDown puts English back. The Bounds helpers turn world corners into upright rectangles, so
 * nodes with different parents can be compared.
 */
#include "play/board/BoardFixture.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "infra/localization/Localization.h"

namespace BoardTest {

using LumoPlugin::Localization::LanguageEnum;
using LumoPlugin::Localization::Localization;

struct BadgeCase {
    LanguageEnum language;
    const char* folder;  // "" for the root atlas, used when no language folder applies
    // True starts theme "A" at the difficulty below; false starts level 2, and the difficulty is
    // then not read.
    bool theme;
    Game::Difficulty difficulty;
    const char* sprite;
};

// GoogleTest finds this function by argument-dependent lookup and prints the parameter with it,
// for example "root hard2" for the case with an empty folder.
void PrintTo(const BadgeCase& c, std::ostream* os) { *os << (*c.folder ? c.folder : "root") << " " << c.sprite; }

// The mode badge is a written word, so it must come from the player's language.
class BadgeTest : public BoardTestBase, public ::testing::WithParamInterface<BadgeCase> {
protected:
    // The language is set through a static call and not on an object of the fixture, so it has to
    // be put back by hand for the tests that run later in the same process.
    void TearDown() override {
        Localization::SetLanguage(LanguageEnum::en);
        BoardTestBase::TearDown();
    }

    void Start(const BadgeCase& c) {
        Localization::SetLanguage(c.language);
        if (!c.theme) {
            StartLevel(2);
            return;
        }
        controller->CurrentGameMode = Game::GameController::GameMode::Theme;
        controller->CurrentTheme = controller->ThemesMap.at("A");
        controller->CurrentDifficulty = c.difficulty;
        controller->StartGame();
        host->StepSeconds(0.5f);
        ASSERT_NE(Board(), nullptr);
    }

    // Taking the extremes of all four corners makes the result independent of their order: (10,5),
    // (10,25), (40,25), (40,5) give x 10, y 5, width 30 and height 20.
    static Engine::Rect Bounds(const Engine::Object* o) {
        Engine::Vector2 c[4];
        o->GetWorldCorners(c);
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (auto& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // A node that is not found records a failure with its path and gives an empty rectangle, so
    // the test goes on without a null dereference.
    Engine::Rect Bounds(const std::string& path) const {
        Engine::Object* o = Board()->GetObject()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? Bounds(o) : Engine::Rect{};
    }
};

TEST_P(BadgeTest, TheBadgeIsTheModesWordFromTheLanguagesAtlas) {
    const BadgeCase& c = GetParam();
    // A fatal assertion inside Start only returns from Start. The wrapper ends the test too,
    // before Board() is used.
    ASSERT_NO_FATAL_FAILURE(Start(c));
    // The slash is added only after a folder: "jp" gives "jp/Word", "" gives "Word".
    auto atlas = Engine::Resources::Load<Engine::SpriteAtlas>(std::string(c.folder) + (*c.folder ? "/" : "") + "Word");
    ASSERT_NE(atlas, nullptr);
    auto expected = atlas->GetSprite(c.sprite);
    ASSERT_NE(expected, nullptr);
    Engine::Image* badge = Board()->levelSprite.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->sprite, expected);
    EXPECT_EQ(badge->GetObject()->RectSize().x, expected->rect.width);
    EXPECT_EQ(badge->GetObject()->RectSize().y, expected->rect.height);
    EXPECT_EQ(TextOf(Board()->topBarText), c.theme ? "" : "2");
    EXPECT_FALSE(host->Logged("no badge sprite"));
}

// Badge words differ in width between languages; the badge and the level number must stay
// clear of the pause button, the diamond counter and the theme name beneath them.
TEST_P(BadgeTest, TheTopBarKeepsClear) {
    const BadgeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(c));
    if (!c.theme) Board()->topBarText->text = "999";  // the longest level number
    host->Step();

    Engine::Rect pause = Bounds("TopBar/PauseBtn");
    Engine::Rect diamonds = Bounds("TopBar/DiamondNum");
    Engine::Rect themeName = Bounds("TopBar/ThemeText");
    Engine::Rect badge = Bounds(Board()->levelSprite->GetObject());
    Engine::Rect number = Bounds(Board()->topBarText->GetObject());
    float badgeRight = badge.x + badge.width;
    // In level mode the row ends with the number, whose extent is taken from its text and not from
    // its rectangle. A theme game shows no number, so there the badge ends the row.
    float right = c.theme ? badgeRight : number.x + Board()->topBarText->PreferredWidth();

    EXPECT_GT(badge.x, pause.x + pause.width);
    EXPECT_LT(right, diamonds.x);
    EXPECT_GE(number.x, badgeRight);
    // Either one may be the upper one; touching edges still pass.
    EXPECT_TRUE(themeName.y + themeName.height <= badge.y || badge.y + badge.height <= themeName.y);
    // Centred between the two controls; in level mode the number widens the row to the right.
    float middle = (pause.x + pause.width + diamonds.x) / 2;
    // With the pause button ending at 200 and the counter starting at 800, the middle is 500: a
    // theme row may be centred from 480 to 520, a level row from 420 to 580.
    EXPECT_NEAR((badge.x + right) / 2, middle, c.theme ? 20 : 80);

    // WG_SHOTS=<folder> writes the screen for a person to look at.
    if (const char* folder = getenv("WG_SHOTS")) {
        std::filesystem::create_directories(folder);
        // Folder and sprite together differ in every row of the table, so no picture overwrites
        // another.
        std::string name = std::string("badge_") + (*c.folder ? c.folder : "root") + "_" + c.sprite + ".png";
        EXPECT_TRUE(host->Screenshot(std::string(folder) + "/" + name));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BadgeTest,
                         ::testing::Values(BadgeCase{LanguageEnum::en, "en", false, Game::Difficulty::Easy, "level2"},
                                           BadgeCase{LanguageEnum::zh, "zh", false, Game::Difficulty::Easy, "level2"},
                                           BadgeCase{LanguageEnum::zht, "zht", true, Game::Difficulty::Hard, "hard2"},
                                           BadgeCase{LanguageEnum::jp, "jp", false, Game::Difficulty::Easy, "level2"},
                                           BadgeCase{LanguageEnum::jp, "jp", true, Game::Difficulty::Easy, "easy2"},
                                           BadgeCase{LanguageEnum::jp, "jp", true, Game::Difficulty::Hard, "hard2"},
                                           BadgeCase{LanguageEnum::kr, "kr", true, Game::Difficulty::Medium, "medium2"},
                                           BadgeCase{LanguageEnum::kr, "kr", false, Game::Difficulty::Easy, "level2"},
                                           BadgeCase{LanguageEnum::en, "en", true, Game::Difficulty::Medium, "medium2"},
                                           BadgeCase{LanguageEnum::unkonwn, "", true, Game::Difficulty::Hard, "hard2"}));

}  // namespace BoardTest
