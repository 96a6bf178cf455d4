#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Clock.h"
#include "game/Difficulty.h"
#include "game/FontSize.h"
#include "game/Level.h"
#include "game/Section.h"
#include "game/Theme.h"
#include "game/ThemeCounts.h"
#include "puzzle/Board.h"
#include "puzzle/OrderedSet.h"

namespace Engine {
struct TextAsset;
}
namespace LumoPlugin::Data::Json {
class JObject;
}

namespace Game {

// The centre of play: owns the catalogue, the progress record and the board in
// play; starts and ends games, pays rewards, unlocks themes. One per scene,
// reachable as Ins() while it lives.
class GameController : public Engine::Component {
public:
    using Theme = Game::Theme;

    enum class UiState : int32_t { Hall = 0, Game = 1, Theme = 2 };
    enum class GameMode : int32_t { Blank = 0, Theme = 1, Level = 2 };
    enum class UnlockState : int32_t { Succeed = 0, NeedMoney = 1, AlreadyUnlock = 2 };

    static constexpr const char* GAME_DATA_KEY = "game_data";
    static constexpr const char* DEFAULT_JSON_CONFIG = "Config/GameConfig";
    static constexpr const char* DEFAULT_LEVELS_CONFIG = "Config/Levels";
    static constexpr const char* THEME_WORDS_FOLDER = "Themes/";
    static constexpr const char* LEADERBOARD = "MaxLevel";

    // The theme names of the shipped content in list order; used when the scene names none.
    static const std::vector<std::string>& DefaultThemeNames();

    static GameController* Ins();

    GameController();
    ~GameController() override;

    // Scene settings.
    int32_t tipCoast = 160;
    int32_t easyReward = 10;
    int32_t mediumReward = 20;
    int32_t hardReward = 30;
    int32_t levelMultiple = 3;
    int32_t themeMultiple = 2;

    // Content. The scene names its themes ("Themes": names, each word list read from
    // "Themes/<Name>") and its two text assets; left out, the shipped content is used.
    std::vector<std::shared_ptr<Theme>> Themes;
    std::shared_ptr<Engine::TextAsset> jsonConfig;
    std::shared_ptr<Engine::TextAsset> levelsConfig;

    // The catalogue, built at start-up.
    std::unordered_map<std::string, std::shared_ptr<Theme>> ThemesMap;
    std::map<int32_t, std::shared_ptr<Level>> LevelsMap;  // with the end marker
    int32_t MaxLevelIndex = 0;
    const std::map<int32_t, std::shared_ptr<Section>>& Sections() const { return _sections; }
    Level* MaxLevel() const { return _maxLevel; }

    // The game in play.
    std::shared_ptr<Board> CurrentBoard;
    Level* CurrentLevel = nullptr;  // the end marker once every level is won
    GameMode CurrentGameMode = GameMode::Blank;
    std::shared_ptr<Theme> CurrentTheme;
    Difficulty CurrentDifficulty = Difficulty::Easy;
    FontSize CurrentFontSize = FontSize::Second;
    // A hint was bought for the board in play and no find has used it yet.
    bool CurrentBoardHasTip = false;
    // The diamond counter of the screen shown last; screens set it, the controller never reads it.
    Engine::Ref<Engine::Component> DiamondNum;

    // Progress, from the record.
    int64_t PlayTimes = 0;  // games won
    bool IsRate = false;
    bool IsNewUser = true;
    Engine::DateTime LastShowMainUpdateTime = Engine::Clock::MinValue();
    OrderedSet<std::string> UnlockThemesSet;    // theme names
    OrderedSet<std::string> CutUnLockedThemes;  // unlocked, effect not yet shown by the theme list

    UiState CurrentUiState() const { return _currentUiState; }
    // Shows the banner advert in Game, hides it otherwise.
    void SetCurrentUiState(UiState state);

    // Start-up: themes, levels, record, each timed in the log. Throws the first
    // content error; the steps after it do not run. Awake calls it and logs the error.
    void StartUp();
    bool IsStarted() const { return _started; }
    // The content steps of start-up alone, untimed and without the record (tools, benchmarks).
    void LoadCatalogue();

    void InitThemes();
    void InitSections();
    Board GetBoardByLevel(const Level& level);
    Board GetBoardByTheme(const Theme& theme, Difficulty difficulty) const;
    void MockBoard();

    // The progress record under "game_data". Load never throws: whatever is unreadable
    // is dropped with a log line and its default taken.
    void Load();
    void Save();

    // Writes the board in play as it stands (after a find, after a hint was bought), so that
    // closing the game keeps it; starting the same game again resumes it (BoardsInPlay).
    void SaveBoardInPlay();
    // Charges tipCoast for the hint just placed and keeps it with the board, in one write: a
    // kill can neither lose a paid hint nor give one for free.
    void PayForTip();

    // The level in play (the first not yet won, outside a level game) to the leaderboard, as
    // a won game does; the sign-in sends it too. Nothing when nobody is signed in.
    void SubmitScore() const;

    void StartGame();
    // StartGame for a button: a content error is logged and shown as a tip instead of
    // thrown into the click. False when the game did not start.
    bool TryStartGame();
    void EndGame();
    int32_t GetRewardValue() const;
    int32_t GetRewardMultiple() const;

    bool IsUnlock(const Theme& theme) const { return UnlockThemesSet.Contains(theme.Name); }
    bool IsPlayed(const Theme& theme) const { return _playedThemesSet.Contains(theme.Name); }
    bool IsCutUnLock(const Theme& theme) const { return CutUnLockedThemes.Contains(theme.Name); }
    UnlockState UnlockTheme(const Theme& theme);
    UnlockState FreeUnlockTheme(const Theme& theme);
    void LookAd(const Theme& theme);
    int32_t GetLookedTimes(const Theme& theme) const { return _unlockAdTimesMap.Get(theme.Name); }
    int32_t GetPlayedTimes(const Theme& theme) const { return _playedTimesMap.Get(theme.Name); }

    const OrderedSet<std::string>& PlayedThemes() const { return _playedThemesSet; }

    // 6, 16, 36, 66, 106, ...: 6 + 5 n (n + 1).
    static bool IsRatingPlayTimes(int64_t playTimes);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UseDefaultContent();
    void ShowInterstitial(const std::string& placement);
    void Report(const std::string& id, std::map<std::string, std::string> params) const;
    void SetTodayValid() const;
    Level* LevelForIndex(int32_t index) const;
    void SaveQuietly();
    // "level:12" or "theme:ANIMAL:0": which stored board belongs to the game in play.
    std::string CurrentGame() const;
    // The board of the level in play, with the finds and the hint kept from an earlier run.
    std::shared_ptr<Board> LevelBoard(const Level& level);
    // The theme board kept from an earlier run, or a new one.
    std::shared_ptr<Board> ThemeBoard(const Theme& theme);

    std::map<int32_t, std::shared_ptr<Section>> _sections;
    Level* _maxLevel = nullptr;
    UiState _currentUiState = UiState::Hall;
    OrderedSet<std::string> _playedThemesSet;
    ThemeCounts _unlockAdTimesMap;
    ThemeCounts _playedTimesMap;

    std::vector<std::string> _themeNames;  // as the scene gives them
    std::shared_ptr<LumoPlugin::Data::Json::JObject> _levelFile;  // parsed on first use
    bool _started = false;
    bool _loaded = false;  // a record was loaded, so saving cannot overwrite it with defaults
    int _pauseListener = 0;
};

}  // namespace Game
