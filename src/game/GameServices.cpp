/*
 * Connects the game flow to the platform on a desktop: statistics, sign-in, leaderboard and
 * sharing. UseDesktop fills those hooks in the table that Ins returns, partly with the helpers
 * here and partly with lambdas over the local game centre. Callers reach them through the same
 * table, so they stay empty until UseDesktop has run and are empty again after Reset.
 */
#include "game/GameServices.h"

#include <optional>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "services/client/LocalGameCenter.h"
#include "services/client/StatEvent.h"

namespace Game {

using GameClient::LocalGameCenter;

GameServices& GameServices::Ins() { return Engine::Context::Current().Get<GameServices>(); }

// Assigns over the existing table, so a reference taken from Ins() earlier stays valid and sees
// the hooks emptied.
void GameServices::Reset() { Ins() = GameServices{}; }

namespace {

void ReportStat(const std::string& id, const GameServices::StatParams& params) {
    const GameClient::StatEvent* event = GameClient::StatEvent::Find(id);
    if (!event) {
        Engine::Log::Error("[GameServices] unknown statistics event " + id);
        return;
    }
    // Only the hint event goes without parameters; it is recorded with no map at all.
    if (params.empty()) {
        event->Trigger();
        return;
    }
    GameClient::StatParam param;
    // StatParams is a sorted map, so parameters go out in key order, not in the order the caller
    // added them.
    for (const auto& [key, value] : params) param.emplace_back(key, value);
    event->Trigger(param);
}

void ShowLocalLeaderboard() {
    Engine::Log::Info("[GameServices] leaderboard of this machine");
    // Looked up at the moment of the call, so an Overlay hook set after UseDesktop is still found.
    if (auto& overlay = GameServices::Ins().Overlay)
        overlay({"UI/AlphaBGBlock", GameServices::LEADERBOARD_PANEL});
    else
        Engine::Log::Warning("[GameServices] no screen stack to show the leaderboard on");
}

void ShareToClipboard(const std::string& text, const std::string& link) {
    std::string shared = link.empty() ? text : text + " " + link;
    Engine::Device::Share(shared);
    Engine::Log::Info("[GameServices] share copied to the clipboard: " + shared);
}

}  // namespace

void GameServices::UseDesktop() {
    GameServices& s = Ins();
    s.StatEvent = ReportStat;
    s.IsSignedIn = [] { return LocalGameCenter::Ins().IsSignedIn(); };
    s.SignIn = [](std::function<void(bool)> done) { LocalGameCenter::Ins().SignIn(std::move(done)); };
    s.SubmitScore = [](const std::string& leaderboard, int64_t score,
                       std::function<void(bool, const std::string&)> done) {
        LocalGameCenter::Ins().SubmitScore(leaderboard, score, std::move(done));
    };
    s.ShowLeaderboard = ShowLocalLeaderboard;
    s.LeaderboardScores = [](const std::string& leaderboard) {
        std::vector<LeaderboardScore> scores;
        // Nothing is sorted here: the best-first order the hook promises has to come from Scores.
        for (const auto& score : LocalGameCenter::Ins().Scores(leaderboard)) scores.push_back({score.value, score.time});
        return scores;
    };
    s.Share = ShareToClipboard;
}

}  // namespace Game
