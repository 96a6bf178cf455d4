#include "game/BoardsInPlay.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "infra/security/PrefsAES.h"
#include "json/Json.h"
#include "puzzle/BoardRules.h"

namespace Game {

using namespace LumoPlugin::Data::Json;
using LumoPlugin::Security::PrefsAES;

namespace {

void Warn(const std::string& what) { Engine::Log::Warning("[BoardsInPlay] " + what); }

std::string ResumedLine(const std::string& game, const BoardsInPlay::Entry& kept) {
    return "[GameController] resumed " + game + " with " + std::to_string(kept.board.FoundWords.Count()) +
           " word(s) found" + (kept.hinted ? " and a hint" : "");
}

std::string ToJson(const BoardsInPlay::Entry& entry) {
    auto json = std::make_shared<JObject>();
    json->Add("game", entry.game);
    json->Add("hinted", entry.hinted);
    json->Add("board", entry.board.ToJson());
    return json->ToString();
}

}  // namespace

std::string BoardsInPlay::LevelGame(int32_t levelIndex) { return "level:" + std::to_string(levelIndex); }

std::string BoardsInPlay::ThemeGame(const std::string& theme, Difficulty difficulty) {
    return "theme:" + theme + ":" + std::to_string(static_cast<int32_t>(difficulty));
}

const std::vector<BoardsInPlay::Entry>& BoardsInPlay::All() {
    Read();
    return _entries;
}

const BoardsInPlay::Entry* BoardsInPlay::Find(const std::string& game) {
    for (const Entry& entry : All())
        if (entry.game == game) return &entry;
    return nullptr;
}

void BoardsInPlay::Put(Entry entry) {
    Read();
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].game != entry.game) continue;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        _json.erase(_json.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    _json.insert(_json.begin(), ToJson(entry));
    _entries.insert(_entries.begin(), std::move(entry));
    while (_entries.size() > MAX_BOARDS) {
        // The oldest without a paid hint goes; only when every one has a hint, the oldest.
        auto last = std::find_if(_entries.rbegin(), _entries.rend(), [](const Entry& e) { return !e.hinted; });
        auto doomed = last != _entries.rend() ? std::next(last).base() : std::prev(_entries.end());
        Engine::Log::Info("[BoardsInPlay] " + doomed->game + " is no longer kept");
        _json.erase(_json.begin() + (doomed - _entries.begin()));
        _entries.erase(doomed);
    }
    Write();
}

void BoardsInPlay::Remove(const std::string& game) {
    Read();
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].game != game) continue;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        _json.erase(_json.begin() + static_cast<std::ptrdiff_t>(i));
        Write();
        return;
    }
}

BoardsInPlay::Resumed BoardsInPlay::ResumeLevel(int32_t levelIndex, Board fresh) {
    Resumed resumed{std::make_shared<Board>(std::move(fresh)), false};
    std::string game = LevelGame(levelIndex);
    const Entry* kept = Find(game);
    if (!kept) return resumed;
    Board& board = *resumed.board;
    const Board& was = kept->board;
    if (was.BoardCharacters != board.BoardCharacters || was.UsedWords != board.UsedWords || was.Places != board.Places) {
        // The finds belong to the old board; a hint paid for is the player's and goes with the new one.
        bool paid = kept->hinted && HintedPlace(board);
        Engine::Log::Warning("[GameController] level " + std::to_string(levelIndex) +
                             " has changed since it was left; it starts afresh" + (paid ? ", with the hint paid for" : ""));
        if (paid) {
            resumed.hinted = true;
            Put({game, board, true});
        } else {
            Remove(game);
        }
        return resumed;
    }
    board.FoundWords = was.FoundWords;
    board.HighLights = was.HighLights;
    resumed.hinted = kept->hinted && HintedPlace(board);
    Engine::Log::Info(ResumedLine(game, *kept));
    return resumed;
}

BoardsInPlay::Resumed BoardsInPlay::ResumeTheme(const std::string& theme, Difficulty difficulty) {
    std::string game = ThemeGame(theme, difficulty);
    const Entry* kept = Find(game);
    if (!kept) return {};
    Resumed resumed{std::make_shared<Board>(kept->board), false};
    resumed.hinted = kept->hinted && HintedPlace(*resumed.board);
    Engine::Log::Info(ResumedLine(game, *kept));
    return resumed;
}

void BoardsInPlay::Read() {
    if (_read) return;
    _read = true;
    std::string text;
    bool dropped = false;
    try {
        text = PrefsAES::GetString(KEY, "");
        if (text.empty()) return;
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
            if (entry.game.empty() || std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.game == entry.game; }))
                continue;
            _json.push_back(ToJson(entry));
            _entries.push_back(std::move(entry));
        }
        // The next write leaves the dropped ones out; the list as it was stays beside it.
        if (dropped) PrefsAES::KeepAside(KEY, "boards in play that cannot be played on");
    } catch (const std::exception& e) {
        Warn(std::string("dropped the boards in play, unreadable: ") + e.what());
        PrefsAES::KeepAside(KEY, "unreadable boards in play");
        PrefsAES::DeleteKey(KEY);
        _entries.clear();
        _json.clear();
    }
}

void BoardsInPlay::Write() {
    if (_entries.empty()) {
        PrefsAES::DeleteKey(KEY);
        return;
    }
    // As the JSON writer puts a compact array: the entries' own texts, comma-separated.
    std::string list = "[";
    for (const std::string& json : _json) {
        if (list.size() > 1) list += ',';
        list += json;
    }
    PrefsAES::SetString(KEY, list + "]");
}

}  // namespace Game
