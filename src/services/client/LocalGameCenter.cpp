#include "services/client/LocalGameCenter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/assets/Paths.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/time/Clock.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace GameClient {

using namespace LumoPlugin::Data::Json;
using Engine::Log;

LocalGameCenter& LocalGameCenter::Ins() { return Engine::Context::Current().Get<LocalGameCenter>(); }

std::string LocalGameCenter::FilePath() { return Engine::Paths::PersistentDataPath() + "/" + FILE_NAME; }

void LocalGameCenter::EnsureLoaded() {
    std::string path = FilePath();
    if (path == _loadedFrom) return;
    _loadedFrom = path;
    _signedIn = false;
    _boards.clear();

    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // nothing submitted on this machine yet
    std::stringstream text;
    text << in.rdbuf();
    auto json = JObject::OptParse(text.str(), nullptr);
    if (!json) {
        Log::Error(std::string("[GameCenter] ") + FILE_NAME + " is not a JSON object, starting empty");
        return;
    }
    _signedIn = (*json)["signed_in"]->OptBool(false);
    auto boards = (*json)["leaderboards"]->OptObject();
    for (const std::string& name : boards->Keys()) {
        Board board{name, {}};
        auto scores = (*boards)[name]->OptArray();
        for (int j = 0; j < scores->Count(); ++j) {
            auto entry = (*scores)[j];
            if (!entry->IsObject() || !(*entry)["score"]->IsNumber()) {
                Log::Warning("[GameCenter] a malformed score of " + board.name + " was dropped");
                continue;
            }
            board.scores.push_back({(*entry)["score"]->OptLong(0), (*entry)["time"]->OptLong(0)});
        }
        std::ranges::stable_sort(board.scores, std::greater{}, &Score::value);
        _boards.push_back(std::move(board));
    }
}

void LocalGameCenter::Save() const {
    JObject json;
    json.Add("signed_in", _signedIn);
    auto boards = std::make_shared<JObject>();
    for (const Board& board : _boards) {
        auto scores = std::make_shared<JArray>();
        for (const Score& score : board.scores) {
            auto entry = std::make_shared<JObject>();
            entry->Add("score", score.value);
            entry->Add("time", score.time);
            scores->Add(entry);
        }
        boards->Add(board.name, scores);
    }
    json.Add("leaderboards", boards);

    // Written beside and renamed, so a crash mid-write keeps the old scores.
    std::string path = FilePath();
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.ToFormatString();
        if (!out) {
            Log::Error("[GameCenter] cannot write " + temp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) Log::Error("[GameCenter] cannot replace " + path + ": " + ec.message());
}

bool LocalGameCenter::NextSignInSucceeds() {
    ++_attempts;
    if (_forcedOutcome) return *_forcedOutcome;
    const char* mode = std::getenv(SIGN_IN_ENV);
    std::string text = mode ? mode : "";
    if (text == "fail") return false;
    if (text == "alternate") return _attempts % 2 == 0;
    return true;
}

LocalGameCenter::Board& LocalGameCenter::BoardNamed(const std::string& name) {
    auto it = std::ranges::find(_boards, name, &Board::name);
    if (it != _boards.end()) return *it;
    return _boards.emplace_back(Board{name, {}});
}

bool LocalGameCenter::IsSignedIn() {
    EnsureLoaded();
    return _signedIn;
}

void LocalGameCenter::SignIn(std::function<void(bool ok)> done) {
    EnsureLoaded();
    bool ok = NextSignInSucceeds();
    Log::Info(std::string("[GameCenter] sign-in of the local player ") + (ok ? "succeeded" : "failed"));
    Engine::MainThread::Post([this, ok, done = std::move(done)] {
        EnsureLoaded();
        if (ok && !_signedIn) {
            _signedIn = true;
            Save();
        }
        if (done) done(ok);
    });
}

void LocalGameCenter::SignOut() {
    EnsureLoaded();
    if (!_signedIn) return;
    _signedIn = false;
    Save();
    Log::Info("[GameCenter] the local player signed out");
}

void LocalGameCenter::SubmitScore(const std::string& leaderboard, std::int64_t value,
                                  std::function<void(bool ok, const std::string& error)> done) {
    EnsureLoaded();
    std::string error;
    if (!_signedIn) {
        error = NOT_SIGNED_IN;
    } else {
        auto& scores = BoardNamed(leaderboard).scores;
        if (std::ranges::find(scores, value, &Score::value) == scores.end()) {
            auto at = std::ranges::upper_bound(scores, value, std::greater{}, &Score::value);
            scores.insert(at, Score{value, Engine::Clock::UnixSeconds()});
            if (scores.size() > MAX_SCORES) scores.resize(MAX_SCORES);
            Save();
        }
        Log::Info("[GameCenter] " + leaderboard + " score " + std::to_string(value));
    }
    Engine::MainThread::Post([error, done = std::move(done)] {
        if (done) done(error.empty(), error);
    });
}

std::vector<LocalGameCenter::Score> LocalGameCenter::Scores(const std::string& leaderboard) {
    EnsureLoaded();
    auto it = std::ranges::find(_boards, leaderboard, &Board::name);
    return it == _boards.end() ? std::vector<Score>{} : it->scores;
}

}  // namespace GameClient
