/*
 * Plays the settings, pause, tutorial and rating dialogs inside the running game and checks what
 * they show, store, pay and open. Tests put stored values in place, call Start, tap their way to a
 * dialog and read the top of the menu stack to know which one is in front. Widget state is then
 * compared with what lies behind it: volumes in the preferences, the diamond balance, the opened
 * URLs or the recorded sounds. The last test opens its dialogs straight through the menu, to check
 * the opening animation they share.
 */
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Toggle.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "services/backend/LumoGameCenter.h"
#include "services/client/Defines.h"
#include "ui/screens/CommentGameDialog.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/HallFixture.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/AudioPlayer.h"

namespace HallTest {

using Engine::PlayerPrefs;
using Game::GameController;
using Game::StaticData;
using UI::CommentGameDialog;

constexpr const char* SETTINGS = "UI/SettingDialog";
constexpr const char* PAUSE = "UI/PauseDialog";
constexpr const char* TUTORIAL = "UI/TutorialDialog";
constexpr const char* RATING = "UI/CommentGameDialog";

// Adds access by dialog template and child path to the hall fixture. Taps and Back run half a
// second of frames afterwards, which covers the opening animation, finished within about 0.3 s,
// before the next check reads the screen.
class DialogsTest : public HallTestBase {
protected:
    void SetUp() override {
        HallTestBase::SetUp();
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");  // today's bonus taken: no dialog of its own
    }
    void TearDown() override {
        HallTestBase::TearDown();
        // The rating test sets the game centre's base URL through a static call, which belongs to
        // no fixture or host, so it is reset here for the tests that follow.
        LumoPlugin::LumoGameCenter::Reset();
    }

    Engine::Object* In(const std::string& tpl, const std::string& path) const {
        Engine::Object* root = Instance(tpl);
        return root ? root->Find(path) : nullptr;
    }
    // The midpoint of two opposite corners: (0, 0) and (100, 40) give (50, 20). World corners
    // include the object's scale and position, so the point suits a click or a drag.
    Engine::Vector2 Centre(Engine::Object* object) const {
        Engine::Vector2 corners[4];
        object->GetWorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    void TapIn(const std::string& tpl, const std::string& path) {
        Engine::Object* object = In(tpl, path);
        ASSERT_NE(object, nullptr) << tpl << " " << path;
        host->Click(Centre(object));
        host->StepSeconds(0.5f);
    }
    void Back() {
        host->PressKey(static_cast<int>(Engine::Key::Escape));
        host->StepSeconds(0.5f);
    }
    // A missing switch is reported with EXPECT and answered with false, because ASSERT can only be
    // used in functions that return void. A caller that expects false therefore relies on the
    // EXPECT to fail the test.
    bool SwitchOn(const std::string& tpl, const std::string& row) const {
        Engine::Object* sw = In(tpl, "Panel/" + row + "/Switch");
        auto* toggle = sw ? sw->GetComponent<Engine::Toggle>() : nullptr;
        EXPECT_NE(toggle, nullptr) << tpl << " " << row;
        if (!toggle) return false;
        // The art says what the switch says.
        EXPECT_EQ(sw->Find("On")->ActiveSelf(), toggle->IsOn()) << tpl << " " << row;
        EXPECT_EQ(sw->Find("Off")->ActiveSelf(), !toggle->IsOn()) << tpl << " " << row;
        return toggle->IsOn();
    }
    // The level button, then the new player's tutorial closed.
    void StartLevel() {
        Tap("LevelBtn");
        host->StepSeconds(1);
        if (Stack().back() == TUTORIAL) Back();
        ASSERT_EQ(Stack().back(), "UI/GameBoard");
    }
    // back() on an empty vector is undefined, so no opened URL reads as an empty string.
    static std::string Last(const std::vector<std::string>& urls) { return urls.empty() ? "" : urls.back(); }
};

TEST_F(DialogsTest, TheSwitchesShowTheStoredVolumesAndStoreWhatTheyAreTurnedTo) {
    struct Case {
        const char* what;
        // nullopt leaves the key unset, which is not the same as a stored 0: unset shows as on, 0
        // as off. The mark lies above 0.05 and no higher than 0.1, and 0.1 itself counts as on.
        std::optional<float> music, sfx;  // stored before the start
        bool musicOn, sfxOn;
    } cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, true, true},
        {"both off", 0.0f, 0.0f, false, false},
        {"just under the mark and on it", 0.05f, 0.1f, false, true},
        {"music only", 1.0f, 0.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.reset();  // the old run's context goes before the new one comes
        host = std::make_unique<Engine::TestHost>();
        // SetUp stored this for the first host only, so the date is written again for the new one.
        Store(UI::HallBoard::SIGN_IN_DATE_KEY, "2026-1-1");
        if (c.music) PlayerPrefs::SetFloat("MusicVol", *c.music);
        if (c.sfx) PlayerPrefs::SetFloat("SfxVol", *c.sfx);
        Start();
        Tap("TopBar/SettingBtn");
        host->Step();
        ASSERT_EQ(Stack().back(), SETTINGS);
        EXPECT_EQ(SwitchOn(SETTINGS, "MusicRow"), c.musicOn);
        EXPECT_EQ(SwitchOn(SETTINGS, "SoundRow"), c.sfxOn);
        EXPECT_EQ(PlayerPrefs::HasKey("MusicVol"), c.music.has_value()) << "showing a switch stores nothing";

        TapIn(SETTINGS, "Panel/MusicRow/Switch");
        TapIn(SETTINGS, "Panel/SoundRow/Switch");
        // A tap stores full volume or none and does not bring back the old level: music at 0.05
        // shows as off and goes to 1. The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetFloat("MusicVol", -1), c.musicOn ? 0.0f : 1.0f);
        EXPECT_EQ(PlayerPrefs::GetFloat("SfxVol", -1), c.sfxOn ? 0.0f : 1.0f);

        // The pause dialog shows and sets the same players.
        Back();
        StartLevel();
        TapIn("UI/GameBoard", "TopBar/PauseBtn");
        ASSERT_EQ(Stack().back(), PAUSE);
        // One tap in the settings has turned both switches round, hence the negation. The tap
        // below turns the music back, so a stored 0.05 ends as 0.
        EXPECT_EQ(SwitchOn(PAUSE, "MusicRow"), !c.musicOn);
        EXPECT_EQ(SwitchOn(PAUSE, "SoundRow"), !c.sfxOn);
        TapIn(PAUSE, "Panel/MusicRow/Switch");
        EXPECT_EQ(PlayerPrefs::GetFloat("MusicVol", -1), c.musicOn ? 1.0f : 0.0f);
    }
}

TEST_F(DialogsTest, MusicTurnedOffNeverStartsAndTurningItOnStartsIt) {
    PlayerPrefs::SetFloat("MusicVol", 0);
    PlayerPrefs::SetFloat("SfxVol", 0);
    Start();
    Tap("TopBar/SettingBtn");
    EXPECT_FALSE(host->Played("Audio/music_1")) << "volume 0 keeps the music from starting";
    EXPECT_TRUE(host->Audio().Played().empty()) << "with the sound off no button clicks either";

    TapIn(SETTINGS, "Panel/MusicRow/Switch");
    ASSERT_FALSE(host->Audio().Played().empty());
    // The sound switch is still off, so the tap adds no click and the music is the last clip
    // recorded.
    EXPECT_EQ(host->Audio().Played().back().clip, "Audio/music_1");
    EXPECT_TRUE(host->Audio().Played().back().loop);
    Engine::AudioSource* music = UI::AudioManager::Ins()->MusicPlayer->Source();
    EXPECT_TRUE(music->IsPlaying());

    TapIn(SETTINGS, "Panel/MusicRow/Switch");
    // Only the volume is checked here; whether the source goes on playing at 0 is left open.
    EXPECT_EQ(music->EffectiveVolume(), 0.0f) << "off silences what plays";
}

TEST_F(DialogsTest, FourOrFiveStarsOpenTheReviewAndPayOnceFewerOpenTheFeedbackPage) {
    LumoPlugin::LumoGameCenter::SetBaseUrl("http://127.0.0.1:8765");
    Start();
    const std::string review = GameClient::Defines::Setting("StoreReviewUrl");
    ASSERT_FALSE(review.empty());
    // The rows share one run and their order matters. Five stars come before four, so the 200 is
    // already used up when four stars open the review. Any rating sent sets IsRate, even three
    // stars, and it stays set for the rows after it.
    struct Case {
        int stars;  // 0: closed with its back button
        bool reviewed;
        int paid;
    } cases[] = {
        {0, false, 0},
        {3, false, 0},
        {5, true, 200},
        {4, true, 0},  // the reward is paid once
        {1, false, 0},
    };
    bool rated = false;
    for (const auto& c : cases) {
        SCOPED_TRACE("stars " + std::to_string(c.stars));
        size_t opened = host->OpenedUrls().size();
        int before = StaticData::DiamondNum();
        // Read before the dialog opens, since rating may pay the reward and change the answer. The
        // reward line shows only while there is still something to earn.
        bool announced = !CommentGameDialog::IsGetFullStarReward();
        CommentGameDialog::Show();
        host->Step(2);
        ASSERT_EQ(Stack().back(), RATING);
        EXPECT_EQ(In(RATING, "Panel/Reward")->ActiveInHierarchy(), announced);
        EXPECT_EQ(In(RATING, "Panel/Stars/Star5/Lit")->ActiveInHierarchy(), true) << "it opens on five stars";
        if (c.stars == 0) {
            TapIn(RATING, "Panel/CloseBtn");
        } else {
            TapIn(RATING, "Panel/Stars/Star" + std::to_string(c.stars));
            TapIn(RATING, "Panel/RateUsBtn");
            rated = true;
        }
        EXPECT_EQ(Stack().back(), UI::ModMenu::HALL_BOARD);
        EXPECT_EQ(GameController::Ins()->IsRate, rated);
        EXPECT_EQ(StaticData::DiamondNum(), before + c.paid);
        if (c.stars == 0) {
            EXPECT_EQ(host->OpenedUrls().size(), opened);
        } else if (c.reviewed) {
            EXPECT_EQ(Last(host->OpenedUrls()), review);
        } else {
            EXPECT_NE(Last(host->OpenedUrls()).find("/feedback?appId="), std::string::npos) << Last(host->OpenedUrls());
        }
    }
    EXPECT_TRUE(CommentGameDialog::IsGetFullStarReward());
    EXPECT_TRUE(host->Logged("Rateus succeed!"));
}

TEST_F(DialogsTest, TheRatingOpensOnTheScheduledWinsUntilThePlayerHasRated) {
    Start();
    struct Case {
        int win;
        bool rated, opens;
    } cases[] = {{6, false, true}, {7, false, false}, {16, false, true}, {36, true, false}};
    for (const auto& c : cases) {
        GameController* controller = GameController::Ins();
        // The counter is set one short, 5 for win 6, because EndGame brings the win itself. The
        // mode is set as well, since no level has been started here.
        controller->PlayTimes = c.win - 1;
        controller->IsRate = c.rated;
        controller->CurrentGameMode = GameController::GameMode::Level;
        controller->EndGame();
        host->Step(2);
        EXPECT_EQ(Stack().back(), c.opens ? RATING : UI::ModMenu::HALL_BOARD) << "win " << c.win;
        // A rating left open would still be on top of the stack when the next row expects the
        // hall.
        if (c.opens) Back();
    }
}

TEST_F(DialogsTest, TutorialPagesSnapAndItsSwitchesFollowThem) {
    Start();
    Tap("TopBar/SettingBtn");
    TapIn(SETTINGS, "Panel/Buttons/HowToPlayBtn");
    ASSERT_EQ(Stack().back(), TUTORIAL);
    auto* pages = In(TUTORIAL, "Panel/Pages")->GetComponent<Engine::PageView>();
    auto* left = In(TUTORIAL, "Panel/Dots/Left")->GetComponent<Engine::Toggle>();
    auto* right = In(TUTORIAL, "Panel/Dots/Right")->GetComponent<Engine::Toggle>();
    const Engine::Vector2 centre = Centre(pages->GetObject());
    const float width = pages->GetObject()->RectSize().x;
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_TRUE(left->IsOn());

    // Each row starts from the page the row before it left. A drag of 0.3 of the width over 40
    // frames falls short of half and springs back, while 0.6 turns to page 1. The same drag again
    // stays there, as there are only two pages. The last covers just 0.15, but in 2 frames, so its
    // speed turns the page and not its length.
    struct Case {
        const char* what;
        float dx;   // of the view's width
        int steps;  // frames of the drag
        int page;
    } cases[] = {
        {"a slow short drag springs back", -0.3f, 40, 0},
        {"past half the page turns it", -0.6f, 40, 1},
        {"nothing beyond the last page", -0.6f, 40, 1},
        {"a flick turns back", 0.15f, 2, 0},
    };
    for (const auto& c : cases) {
        host->Audio().ClearRecord();
        host->Drag(centre, centre + Engine::Vector2{c.dx * width, 0}, c.steps);
        host->StepSeconds(1);
        EXPECT_EQ(pages->CurrentPage(), c.page) << c.what;
        EXPECT_EQ(pages->NormalizedPosition(), static_cast<float>(c.page)) << c.what;
        EXPECT_EQ(right->IsOn(), c.page == 1) << c.what;
        EXPECT_EQ(left->IsOn(), c.page == 0) << c.what;
    }

    // Emptied so that the click found below can only come from the dot.
    host->Audio().ClearRecord();
    TapIn(TUTORIAL, "Panel/Dots/Right");
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_EQ(pages->NormalizedPosition(), 1.0f) << "the slide takes 0.2 s";
    EXPECT_TRUE(host->Played("Audio/click"));
    TapIn(TUTORIAL, "Panel/Dots/Left");
    EXPECT_EQ(pages->NormalizedPosition(), 0.0f);

    auto line = [&](const char* page) { return In(TUTORIAL, std::string("Panel/Pages/Content/") + page + "/Line")->GetComponent<Engine::Text>()->text; };
    EXPECT_EQ(line("Page1"), "Swipe across the letters to find the words in the list");
    EXPECT_EQ(line("Page2"), "Find all of the words to clear the board");
}

TEST_F(DialogsTest, AClosedDialogsPicturesAreLetGo) {
    Start();
    Tap("TopBar/SettingBtn");
    TapIn(SETTINGS, "Panel/Buttons/HowToPlayBtn");
    ASSERT_EQ(Stack().back(), TUTORIAL);
    auto atlas = Engine::Resources::Load<Engine::SpriteAtlas>("Tutorial");
    ASSERT_TRUE(atlas);
    std::weak_ptr<Engine::Texture> pixels = atlas->GetTexture();
    // The test's own reference has to go, or it would keep the texture alive itself. The weak
    // pointer watches the texture without holding it.
    atlas.reset();
    host->StepSeconds(5);
    EXPECT_FALSE(pixels.expired()) << "kept while shown";

    // Opened again soon after, it finds its pages still decoded.
    Back();
    ASSERT_EQ(Stack().back(), SETTINGS);
    host->StepSeconds(10);
    TapIn(SETTINGS, "Panel/Buttons/HowToPlayBtn");
    ASSERT_EQ(Stack().back(), TUTORIAL);
    // Equal pointers mean the same texture object and not a second decoding. Had it been freed,
    // lock() would give null. Both temporary references end with this statement, so they do not
    // delay the release checked next.
    EXPECT_EQ(Engine::Resources::Load<Engine::SpriteAtlas>("Tutorial")->GetTexture(), pixels.lock());

    // Left closed for half a minute, they go; shown again, it loads them again.
    Back();
    // 35 s is past the half minute, where the 10 s above were well within it.
    host->StepSeconds(35);
    EXPECT_TRUE(pixels.expired()) << "the tutorial's pages stay in memory after it closed";
    TapIn(SETTINGS, "Panel/Buttons/HowToPlayBtn");
    ASSERT_EQ(Stack().back(), TUTORIAL);
    EXPECT_EQ(In(TUTORIAL, "Panel/Pages")->GetComponent<Engine::PageView>()->PageCount(), 2);
}

TEST_F(DialogsTest, HowToPlayComesWithANewPlayersFirstBoardOnly) {
    Start();
    Tap("LevelBtn");
    host->StepSeconds(1);
    EXPECT_EQ(Stack().back(), TUTORIAL);
    Back();
    EXPECT_EQ(Stack().back(), "UI/GameBoard");
    EXPECT_FALSE(GameController::Ins()->IsNewUser);

    TapIn("UI/GameBoard", "TopBar/PauseBtn");
    TapIn(PAUSE, "Panel/Buttons/HomeBtn");
    EXPECT_EQ(Stack(), std::vector<std::string>{UI::ModMenu::HALL_BOARD});
    // A second board in the same run: IsNewUser is false by now, so no tutorial may cover it.
    Tap("LevelBtn");
    host->StepSeconds(1);
    EXPECT_EQ(Stack().back(), "UI/GameBoard");
}

TEST_F(DialogsTest, EveryDialogFadesAndScalesInAsItOpens) {
    Start();
    host->StepSeconds(1);
    for (const char* tpl : {SETTINGS, PAUSE, TUTORIAL, RATING, "UI/DiamondNotEnoughDialog", "UI/MaxLevelDialog",
                            "UI/LeaderboardPanel", "UI/HotUpdateDialog", "UI/MainPackageUpdateDialog",
                            "UI/DailyBonusDialog", "UI/DifficultyBoard", "UI/ThemeUnLockDialog"}) {
        SCOPED_TRACE(tpl);
        // Opened directly with its background block, so no game state has to lead up to the
        // dialog.
        Menu()->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", tpl});
        host->Step();
        Engine::Object* dialog = Instance(tpl);
        ASSERT_NE(dialog, nullptr);
        auto* group = dialog->GetComponent<Engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        // One frame after opening, the dialog must still be mostly transparent and visibly
        // smaller. One that appeared at full size at once would fail here, though it would pass
        // the checks after 0.3 s.
        EXPECT_LT(group->alpha, 0.5f);
        EXPECT_LT(dialog->localScale.x, 0.95f);
        host->StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        EXPECT_FLOAT_EQ(dialog->localScale.x, 1);
        Menu()->Back();
        host->StepSeconds(0.3f);
    }
}

}  // namespace HallTest
