#include "game/BoardsInPlay.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "json/Json.h"
#include "infra/security/PrefsAES.h"
#include "puzzle/BoardRules.h"

namespace Game {

using namespace LumoPlugin::Data::Json;
using LumoPlugin::Security::PrefsAES;

namespace {

void Warn(const std::string& what) { Engine::Log::Warning("[BoardsInPlay] " + what); }

std::shared_ptr<JObject> ToJson(const BoardsInPlay::Entry& entry) {
    auto json = std::make_shared<JObject>();
    json->Add("game", entry.game);
    json->Add("hinted", entry.hinted);
    json->Add("board", entry.board.ToJson());
    return json;
}

}  // namespace

std::string BoardsInPlay::LevelGame(int32_t levelIndex) { return "level:" + std::to_string(levelIndex); }

std::string BoardsInPlay::ThemeGame(const std::string& theme, Difficulty difficulty) {
    return "theme:" + theme + ":" + std::to_string(static_cast<int32_t>(difficulty));
}

std::vector<BoardsInPlay::Entry> BoardsInPlay::All() {
    std::vector<Entry> entries;
    std::string text;
    bool dropped = false;
    try {
        text = PrefsAES::GetString(KEY, "");
        if (text.empty()) return entries;
        auto list = JToken::Parse(text)->AsArray();
        for (const auto& token : *list) {
            auto object = token->GetObject();
            if (!object) {
                Warn("dropped an entry that is not an object: " + token->ToString());
                dropped = true;
                continue;
            }
            Entry entry;
            try {
                entry.game = (*object)["game"]->AsString();
                entry.hinted = (*object)["hinted"]->OptBool(false);
                entry.board = Board::FromJson(*(*object)["board"]->AsObject());
            } catch (const std::exception& e) {
                Warn("dropped an unreadable board " + entry.game + ": " + e.what());
                dropped = true;
                continue;
            }
            if (std::string problem = BoardProblem(entry.board); !problem.empty()) {
                Warn("dropped the board of " + entry.game + ": " + problem);
                dropped = true;
                continue;
            }
            if (entry.game.empty() || std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.game == entry.game; }))
                continue;
            entries.push_back(std::move(entry));
        }
        // The next write leaves the dropped ones out; the list as it was stays beside it.
        if (dropped) PrefsAES::KeepAside(KEY, "boards in play that cannot be played on");
    } catch (const std::exception& e) {
        Warn(std::string("dropped the boards in play, unreadable: ") + e.what());
        PrefsAES::KeepAside(KEY, "unreadable boards in play");
        PrefsAES::DeleteKey(KEY);
        entries.clear();
    }
    return entries;
}

std::optional<BoardsInPlay::Entry> BoardsInPlay::Find(const std::string& game) {
    for (auto& entry : All())
        if (entry.game == game) return std::move(entry);
    return std::nullopt;
}

void BoardsInPlay::Put(Entry entry) {
    auto entries = All();
    std::erase_if(entries, [&](const Entry& e) { return e.game == entry.game; });
    entries.insert(entries.begin(), std::move(entry));
    while (entries.size() > MAX_BOARDS) {
        // The oldest without a paid hint goes; only when every one has a hint, the oldest.
        auto last = std::find_if(entries.rbegin(), entries.rend(), [](const Entry& e) { return !e.hinted; });
        auto doomed = last != entries.rend() ? std::next(last).base() : std::prev(entries.end());
        Engine::Log::Info("[BoardsInPlay] " + doomed->game + " is no longer kept");
        entries.erase(doomed);
    }
    Write(entries);
}

void BoardsInPlay::Remove(const std::string& game) {
    auto entries = All();
    auto before = entries.size();
    std::erase_if(entries, [&](const Entry& e) { return e.game == game; });
    if (entries.size() != before) Write(entries);
}

void BoardsInPlay::Write(const std::vector<Entry>& entries) {
    if (entries.empty()) {
        PrefsAES::DeleteKey(KEY);
        return;
    }
    auto list = std::make_shared<JArray>();
    for (const Entry& entry : entries) list->Add(ToJson(entry));
    PrefsAES::SetString(KEY, list->ToString());
}

}  // namespace Game
