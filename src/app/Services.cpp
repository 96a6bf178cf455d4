#include "app/Services.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedUtil.h"
#include "services/GameServices.h"
#include "services/client/LocalGameCenter.h"
#include "services/client/StatEvent.h"
#include "ui/screens/CommentGameDialog.h"
#include "ui/screens/ModMenu.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/DiamondPool.h"

namespace Wordgrove {

using Game::GameServices;
using GameClient::LocalGameCenter;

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
    for (const auto& [key, value] : params) param.emplace_back(key, value);
    event->Trigger(param);
}

void ShowLocalLeaderboard() {
    Engine::Log::Info("[GameServices] leaderboard of this machine");
    if (auto& overlay = GameServices::Ins().Overlay)
        overlay({"UI/AlphaBGBlock", GameServices::LEADERBOARD_PANEL});
    else
        Engine::Log::Warning("[GameServices] no screen stack to show the leaderboard on");
}

void ShareToClipboard(const std::string& text, const std::string& link) {
    std::string shared = link.empty() ? text : text + " " + link;
    Engine::Device::Share(shared);
    Engine::Log::Info("[GameServices] share copied to the clipboard: " + shared);
    // The desktop has no share sheet to show that something happened.
    if (UI::ModMenu::Ins())
        UI::ModMenu::ShowTip(LumoPlugin::Localization::LocalizedUtil::ToLocalized(LumoPlugin::Localization::LString::Share_Copied));
}

}  // namespace

void UseScreens() {
    using UI::ModMenu;
    GameServices& s = GameServices::Ins();
    s.Cover = [](const std::string& path) {
        if (ModMenu* menu = ModMenu::Ins()) menu->CoverScreen(path);
    };
    s.Overlay = [](const std::vector<std::string>& paths) {
        if (ModMenu* menu = ModMenu::Ins()) menu->Overlay(paths);
    };
    s.ShowTip = [](const std::string& text) {
        if (ModMenu::Ins()) ModMenu::ShowTip(text);
    };
    s.OpenRatingDialog = [] {
        if (ModMenu::Ins()) UI::CommentGameDialog::Show();
    };
    s.RollDiamondCounter = [](int32_t, int32_t maxPerFrame) {
        if (UI::DiamondNum* counter = UI::DiamondNum::Ins()) counter->UpdateNumber(maxPerFrame);
    };
    s.MuteMusic = [](bool muted) { UI::AudioManager::MuteMusic(muted); };
    s.DiamondFlight = [](int32_t addValue, float delay, Engine::Vector2 startPos, Engine::Vector2 endPos,
                         bool isNeedJump, GameServices::Action action) {
        UI::DiamondPool* pool = UI::DiamondPool::Ins();
        if (pool && pool->IsActiveAndEnabled())
            pool->Fly(addValue, delay, startPos, endPos, isNeedJump, std::move(action));
        else if (action)
            action();
    };
}

void UseDesktopPlatform() {
    GameServices& s = GameServices::Ins();
    s.StatEvent = ReportStat;
    s.IsSignedIn = [] { return LocalGameCenter::Ins().IsSignedIn(); };
    s.SignIn = [](std::function<void(bool)> done) { LocalGameCenter::Ins().SignIn(std::move(done)); };
    s.SubmitScore = [](const std::string& leaderboard, int64_t score,
                       std::function<void(bool, const std::string&)> done) {
        LocalGameCenter::Ins().SubmitScore(leaderboard, score, std::move(done));
    };
    s.ShowLeaderboard = ShowLocalLeaderboard;
    s.LeaderboardScores = [](const std::string& leaderboard) {
        std::vector<GameServices::LeaderboardScore> scores;
        for (const auto& score : LocalGameCenter::Ins().Scores(leaderboard)) scores.push_back({score.value, score.time});
        return scores;
    };
    s.Share = ShareToClipboard;
}

}  // namespace Wordgrove
