#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GameClient {

// Game services where there is no platform account: a local player who signs
// in and out, and leaderboards of the scores submitted on this machine, kept in
// "game_center.json" of the data folder. Answers arrive on the next frame, as a
// platform's would.
class LocalGameCenter {
public:
    static constexpr const char* FILE_NAME = "game_center.json";
    // "fail" makes every sign-in fail, "alternate" fails every other one (the first
    // included); anything else succeeds. Lets a person try both answers.
    static constexpr const char* SIGN_IN_ENV = "WORDGROVE_SIGN_IN";
    static constexpr const char* NOT_SIGNED_IN = "not signed in";
    // Best scores kept per leaderboard.
    static constexpr size_t MAX_SCORES = 50;

    struct Score {
        std::int64_t value = 0;
        std::int64_t time = 0;  // Unix seconds of its first submission
    };

    static LocalGameCenter& Ins();

    bool IsSignedIn();
    void SignIn(std::function<void(bool ok)> done);
    void SignOut();
    // Fails with NOT_SIGNED_IN when signed out. An equal score keeps its first time.
    void SubmitScore(const std::string& leaderboard, std::int64_t value,
                     std::function<void(bool ok, const std::string& error)> done);
    // Best first.
    std::vector<Score> Scores(const std::string& leaderboard);

    static std::string FilePath();
    // Tests force the sign-in answer; empty goes back to the environment.
    void SetSignInOutcome(std::optional<bool> ok) { _forcedOutcome = ok; }

private:
    struct Board {
        std::string name;
        std::vector<Score> scores;
    };

    void EnsureLoaded();
    void Save() const;
    bool NextSignInSucceeds();
    Board& BoardNamed(const std::string& name);

    std::string _loadedFrom;  // the file read last; another data folder reads again
    bool _signedIn = false;
    int _attempts = 0;
    std::optional<bool> _forcedOutcome;
    std::vector<Board> _boards;
};

}  // namespace GameClient
