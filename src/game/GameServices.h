#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace Game {

class Board;

// What the game flow asks of screens, adverts, statistics, the backend and game
// services. The app fills these in as those parts come up; an empty hook does
// nothing, so the flow runs the same headless and in tests, which observe them.
struct GameServices {
    using StatParams = std::map<std::string, std::string>;
    using Action = std::function<void()>;

    // The root module's Cover, keeping what is below ("UI/GameBoard" over the hall).
    std::function<void(const std::string& path)> Cover;
    // The root module's Overlay of a group of templates.
    std::function<void(const std::vector<std::string>& paths)> Overlay;
    // The game screen shows the board just started.
    std::function<void(const std::shared_ptr<Board>& board)> RefreshGameBoard;
    std::function<void()> OpenRatingDialog;
    // The short message at the bottom of the screen.
    std::function<void(const std::string& text)> ShowTip;

    // An interstitial advert by placement; onStart when it shows, onFinish when it closes.
    std::function<void(const std::string& placement, Action onStart, Action onFinish)> ShowInterstitial;
    std::function<void()> ShowBanner;
    std::function<void()> HideBanner;
    std::function<void(bool muted)> MuteMusic;

    // A statistics event by id with its parameters as text.
    std::function<void(const std::string& id, const StatParams& params)> StatEvent;

    std::function<bool()> IsSignedIn;
    // Score to a leaderboard; done(ok, error text).
    std::function<void(const std::string& leaderboard, int64_t score,
                       std::function<void(bool ok, const std::string& error)> done)>
        SubmitScore;
    // A game-services sign-in; done(ok) once the platform has answered.
    std::function<void(std::function<void(bool ok)> done)> SignIn;
    // The game services' leaderboard screen.
    std::function<void()> ShowLeaderboard;
    struct LeaderboardScore {
        int64_t value = 0;
        int64_t time = 0;  // Unix seconds
    };
    // What a leaderboard screen drawn by the game lists, best first.
    std::function<std::vector<LeaderboardScore>(const std::string& leaderboard)> LeaderboardScores;
    // The system share sheet with a text and a link (the link may be empty).
    std::function<void(const std::string& text, const std::string& link)> Share;
    // The backend session's valid play day.
    std::function<void()> SetTodayValid;

    // The diamond counter rolls its shown number towards balance, at most maxPerFrame a frame.
    std::function<void(int32_t balance, int32_t maxPerFrame)> RollDiamondCounter;
    // The diamond flight of a win; action runs when the diamonds have arrived.
    std::function<void(int32_t addValue, float delay, Engine::Vector2 startPos, Engine::Vector2 endPos,
                       bool isNeedJump, Action action)>
        DiamondFlight;

    // Runs inside the end of a game, after its reward is written and before its record is;
    // the durability tests kill the process here.
    std::function<void()> RewardWritten;

    // The desktop's leaderboard screen, laid over the hall; it lists LeaderboardScores.
    static constexpr const char* LEADERBOARD_PANEL = "UI/LeaderboardPanel";

    static GameServices& Ins();
    // Every hook empty again (tests).
    static void Reset();
    // The platform hooks (statistics, sign-in, leaderboard, share) served by the
    // desktop: the client's statistics events, the local game centre, the clipboard.
    // Screen hooks are left as they are.
    static void UseDesktop();
};

}  // namespace Game
