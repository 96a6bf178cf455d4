#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace GameClient {
class LumoGameConfig;
}
namespace LumoPlugin::Data::Json {
class JObject;
}

namespace Game {

// The one registry of what the layers below the screens ask of the screens, the platform and
// the services built apart from them: screens, adverts, audio, statistics, game services, the
// diamond flight, the backend session and the hot update. Only the composition root (app/)
// fills the slots, once a run; an empty slot does nothing, so the game runs the same headless
// and in tests, which fill or observe them. Screens that need to hear of an event subscribe to
// the game controller's signals instead.
struct GameServices {
    using StatParams = std::map<std::string, std::string>;
    using Action = std::function<void()>;

    // The root module's Cover, keeping what is below ("UI/GameBoard" over the hall).
    std::function<void(const std::string& path)> Cover;
    // The root module's Overlay of a group of templates.
    std::function<void(const std::vector<std::string>& paths)> Overlay;
    std::function<void()> OpenRatingDialog;
    // The short message at the bottom of the screen.
    std::function<void(const std::string& text)> ShowTip;

    // An interstitial advert by placement; onStart when it shows, onFinish when it closes.
    std::function<void(const std::string& placement, Action onStart, Action onFinish)> ShowInterstitial;
    std::function<void()> ShowBanner;
    std::function<void()> HideBanner;
    // The advertising client's start, when the native module has started.
    std::function<void()> InitAds;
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

    // The backend session: its start with the app's configuration once the native module has
    // started, the player's account, the valid play day, and the configuration object it
    // fetched (null before it has one).
    std::function<void(std::shared_ptr<GameClient::LumoGameConfig> config)> StartSession;
    std::function<void(const std::string& uid, const std::string& name)> SetAccount;
    std::function<void()> SetTodayValid;
    std::function<std::shared_ptr<LumoPlugin::Data::Json::JObject>()> ServerConfig;
    // The installed patch set's version code; 0 without a hot update.
    std::function<int32_t()> PatchVersionCode;

    // The diamond counter rolls its shown number towards balance, at most maxPerFrame a frame.
    std::function<void(int32_t balance, int32_t maxPerFrame)> RollDiamondCounter;
    // The diamond flight of a win; action runs when the diamonds have arrived.
    std::function<void(int32_t addValue, float delay, Engine::Vector2 startPos, Engine::Vector2 endPos,
                       bool isNeedJump, Action action)>
        DiamondFlight;

    // Runs inside the end of a game, after its reward is written and before its record is;
    // the durability tests kill the process here.
    std::function<void()> RewardWritten;

    // The statistics event, when there is a statistics service.
    void Report(const std::string& id, const StatParams& params) const {
        if (StatEvent) StatEvent(id, params);
    }

    // The desktop's leaderboard screen, laid over the hall; it lists LeaderboardScores.
    static constexpr const char* LEADERBOARD_PANEL = "UI/LeaderboardPanel";

    static GameServices& Ins();
    // Every slot empty again (tests).
    static void Reset();
};

}  // namespace Game
