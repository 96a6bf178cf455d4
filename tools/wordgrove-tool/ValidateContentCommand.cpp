/*
 * Implements the validate-content command: it reads the files below the resources folder, compares
 * them with each other and with what the game code expects, and prints each fault it finds.
 * CheckContent runs the checks as named sections of one Report, which counts the faults, and Run
 * turns that count into the exit code. The sections share state, so their order matters: the text
 * tables and the characters of the word lists are gathered first and then read by the key, glyph
 * and face checks. The level and picture checks run only once the catalogue has loaded.
 */
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "app/Components.h"
#include "engine/app/App.h"
#include "engine/assets/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/templates/Templates.h"
#include "game/GameController.h"
#include "json/Json.h"
#include "json/Utf8.h"
#include "infra/localization/LString.h"
#include "infra/localization/LanguageEnum.h"
#include "infra/localization/LocalizedFont.h"
#include "puzzle/WordSource.h"
#include "puzzle/WordText.h"

namespace Tool {

namespace {

using namespace LumoPlugin::Data::Json;
using LumoPlugin::Localization::LanguageEnum;
using LumoPlugin::Localization::LocalizedFont;
namespace fs = std::filesystem;

const char* USAGE =
    "usage: wordgrove-tool validate-content [--resources DIR]\n"
    "Checks the shipped content: text keys in every language, glyphs in the shipped fonts and\n"
    "in the face every template text draws with in each language, every template and scene,\n"
    "the level catalogue, the hand-made boards, the word lists and the theme pictures.\n"
    "Prints every problem found and exits 1 when there is any. DIR replaces assets/Resources.";

// Declared early because COMMAND holds its address, while the body of Run in turn needs COMMAND
// for its usage errors.
int Run(const std::vector<std::string>& args);

const Command COMMAND{"validate-content", "check the shipped content for faults", USAGE, &Run};

// File names without ".json", looked for in each language folder. CheckTemplateFaces compares
// against the name "ScriptText", so renaming that table here means changing it there too.
const std::vector<std::string> TABLES = {"ScriptText", "UITemplateText"};
constexpr std::string_view TEMPLATE_SUFFIX = ".tpl.json";
// LanguageName of each entry is also the name of its folder below Resources, so adding a language
// here makes both tables required for it.
const std::vector<LanguageEnum> SHIPPED = {LanguageEnum::en, LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::jp,
                                           LanguageEnum::kr};

// Prints problems as they are found and keeps their running total. It holds only a reference to
// the stream, which must outlive it.
class Report {
public:
    explicit Report(std::ostream& out) : _out(out) {}
    void Fail(const std::string& what) {
        _out << "  " << what << "\n";
        ++_problems;
    }
    // Runs one named group of checks; an exception counts as one problem.
    void Section(const std::string& name, const std::function<void()>& checks) {
        _out << name << "\n";
        // The total runs across sections, so the section's own result is the difference from this
        // starting value.
        int before = _problems;
        try {
            checks();
        } catch (const std::exception& e) {
            // The rest of the section is skipped after an exception, but the caller goes on to its
            // next section. Checks that should survive one bad file therefore catch exceptions
            // themselves.
            Fail(std::string("stopped: ") + e.what());
        }
        if (_problems == before) _out << "  ok\n";
    }
    int Problems() const { return _problems; }

private:
    std::ostream& _out;
    int _problems = 0;
};

// Turns a failed read into an exception that carries the path, so callers can report it through
// e.what() or let Section stop.
std::string ReadFile(const fs::path& path) {
    std::string error;
    auto text = ReadWhole(path.string(), error);
    if (!text) throw std::runtime_error("cannot read " + path.string() + ": " + error);
    return *text;
}

fs::path Resources() { return fs::path(Engine::Paths::ResourcesPath()); }

// Code points of UTF-8 text; a malformed byte comes out as U+FFFD, so it shows up.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    // The loop has no increment of its own: Decode takes i by reference and moves it past the
    // bytes it consumed.
    for (size_t i = 0; i < text.size();) out.push_back(LumoPlugin::Data::Json::Utf8::Decode(text, i, false));
    return out;
}

// The number is not padded: 0x4E2D gives "U+4E2D", while 0xE9 gives "U+E9".
std::string Hex(char32_t cp) {
    std::ostringstream s;
    s << "U+" << std::uppercase << std::hex << static_cast<uint32_t>(cp);
    return s.str();
}

// language folder -> table -> key -> text
using Tables = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;

// Reads each language and table pair on its own, so one broken file costs one problem and the
// others still load. Keys read before a failure stay in the result.
Tables ReadTables(Report& report) {
    Tables tables;
    for (LanguageEnum language : SHIPPED) {
        std::string folder = LumoPlugin::Localization::LanguageName(language);
        for (const std::string& table : TABLES) {
            fs::path path = Resources() / folder / (table + ".json");
            try {
                auto obj = JObject::Parse(ReadFile(path));
                for (const std::string& key : obj->Keys()) {
                    auto text = obj->GetItem(key)->GetString();
                    if (!text) {
                        report.Fail(path.string() + ": " + key + " is not a text");
                        continue;
                    }
                    // Folder and table entries come into being only here, with their first text. A
                    // language with no readable text has no entry at all, which is why later
                    // checks use find and test for end.
                    tables[folder][table][key] = *text;
                }
            } catch (const std::exception& e) {
                report.Fail(path.string() + ": " + e.what());
            }
        }
    }
    return tables;
}

// "Key" of every text helper in every template.
void CollectTemplateKeys(const JToken& token, const std::string& file, std::map<std::string, std::string>& keys) {
    // Looks at the object itself first and then descends into its members, so a helper is found at
    // whatever depth it sits. emplace keeps the first file seen for a key, and later users of the
    // same key are not named in the report.
    if (token.IsObject()) {
        auto component = token["component"]->GetString();
        auto key = token["Key"]->GetString();
        if (component == "TextHelper" && key) keys.emplace(*key, file);
    }
    if (token.IsCollection()) {
        const auto& collection = static_cast<const JCollection&>(token);
        for (int i = 0; i < collection.Count(); ++i) CollectTemplateKeys(*collection.MemberAt(i), file, keys);
    }
}

// Gathers the keys in use from the code and from the templates, then looks each one up in each
// shipped language. A key missing from two languages gives two problems.
void CheckKeys(Report& report, const Tables& tables) {
    std::map<std::string, std::string> used;  // key -> where it is used
    // Entered before the template keys, so a key used by both is reported as used by the game's
    // code.
    for (std::string_view key : LumoPlugin::Localization::LString::AllKeys()) used.emplace(key, "the game's code");
    for (const auto& entry : fs::recursive_directory_iterator(Resources())) {
        std::string name = entry.path().filename().string();
        // 9 is the length of ".tpl.json". The length test must come before substr, because size()
        // - 9 would wrap around for a shorter name.
        if (!entry.is_regular_file() || name.size() < 9 || name.substr(name.size() - 9) != ".tpl.json") continue;
        std::string rel = fs::relative(entry.path(), Resources()).string();
        try {
            CollectTemplateKeys(*JToken::Parse(ReadFile(entry.path())), rel, used);
        } catch (const std::exception& e) {
            report.Fail(rel + ": " + e.what());
        }
    }
    for (const auto& [key, where] : used) {
        for (LanguageEnum language : SHIPPED) {
            std::string folder = LumoPlugin::Localization::LanguageName(language);
            auto lang = tables.find(folder);
            bool found = false;
            // A hit in either table is enough, and only the key's presence counts: an empty text
            // passes.
            if (lang != tables.end())
                for (const auto& [table, texts] : lang->second) found = found || texts.count(key) > 0;
            if (!found) report.Fail("key " + key + " (used by " + where + ") is missing from " + folder);
        }
    }
}

// Tries ".ttf" before ".otf" and loads the first that exists, so with both present the ".otf" file
// is not looked at.
std::shared_ptr<Engine::Font> OpenFont(const std::string& resourcePath) {
    for (const char* ext : {".ttf", ".otf"}) {
        fs::path path = Resources() / (resourcePath + ext);
        if (!fs::exists(path)) continue;
        std::string bytes = ReadFile(path);
        return Engine::Font::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), resourcePath);
    }
    throw std::runtime_error("no font file for " + resourcePath);
}

// Every character a language shows must be in each face that language draws with.
void CheckGlyphs(Report& report, const Tables& tables, const std::set<char32_t>& wordCharacters) {
    std::map<std::string, std::shared_ptr<Engine::Font>> fonts;
    auto font = [&](const std::string& path) {
        // The slot is a reference into the map, so filling it also caches the font for the other
        // languages and elements that use this path. A font that cannot be opened throws out of
        // the check and ends its section.
        auto& slot = fonts[path];
        if (!slot) slot = OpenFont(path);
        return slot;
    };
    for (LanguageEnum language : SHIPPED) {
        std::string folder = LumoPlugin::Localization::LanguageName(language);
        std::vector<std::string> faces;
        // English is tested against three fixed faces. The other languages have two, picked by the
        // bold flag of FacePath.
        if (language == LanguageEnum::en)
            faces = {std::string(LocalizedFont::DISPLAY_FONT), std::string(LocalizedFont::BODY_FONT),
                     std::string(LocalizedFont::BODY_BOLD_FONT)};
        else
            faces = {LocalizedFont::FacePath(language, false), LocalizedFont::FacePath(language, true)};
        // Starts from the puzzle words' characters in each language, because the word lists are
        // not split by language. The language's own texts are added to them.
        std::set<char32_t> shown = wordCharacters;
        auto lang = tables.find(folder);
        if (lang != tables.end())
            for (const auto& [table, texts] : lang->second)
                for (const auto& [key, text] : texts)
                    for (char32_t cp : CodePoints(text)) shown.insert(cp);
        for (const std::string& face : faces) {
            auto f = font(face);
            std::string missing;
            int count = 0;
            for (char32_t cp : shown) {
                // Control characters such as line breaks need no glyph, so codes below 0x20 are
                // passed over.
                if (cp < 0x20 || f->HasGlyph(cp)) continue;
                // Counts each missing character but lists only the first 12, which keeps the line
                // short when a whole script is absent. With 300 missing, the report says 300 and
                // shows 12 codes.
                if (++count <= 12) missing += " " + Hex(cp);
            }
            if (count > 0)
                report.Fail(face + " lacks " + std::to_string(count) + " character(s) of " + folder + ":" + missing);
        }
    }
}

// Texts the game's code puts into template text elements, by template and element path:
// the faces those elements draw with must hold them in every language.
struct CodeText {
    const char* templatePath;  // below Resources, without ".tpl.json"
    const char* element;       // names below the template's root
    // Table keys, or one of the markers below, which the lookup in CheckTemplateFaces expands into
    // many texts.
    std::vector<std::string> keys;
};
// The markers are compared by content with ordinary keys, so their text must not match a real key.
// The parentheses keep them apart.
const char* const THEME_NAMES = "(theme names)";  // every theme's displayed name
const char* const EVERY_SCRIPT_TEXT = "(every ScriptText key)";  // tips show any message
const std::vector<CodeText>& CodeTexts() {
    static const std::vector<CodeText> texts = {
        {"UI/GameBoard", "FinishedBlock/ProgressText", {"Chapter"}},
        {"UI/GameBoard", "FinishedBlock/Ribbon/Headline", {"LEVEL_COMPLETE", "CHAPTER_COMPLETE", "COMPLETE", THEME_NAMES}},
        {"UI/GameBoard", "FinishedBlock/ContinueText", {"Tap_to_continue", "Tap_to_choose_difficulty"}},
        {"UI/GameBoard", "TopBar/ThemeText", {THEME_NAMES}},
        {"UI/GameBoard", "TopBar/FreeDiamondBtn/Label/Text", {"Free_Bonus"}},
        {"UI/LeaderboardRow", "Score", {"Level"}},
        {"UI/CommonTip", "Content", {EVERY_SCRIPT_TEXT}},
    };
    return texts;
}

// One text element of a template as the check sees it.
struct TextElement {
    // Child names joined with slashes, such as "TopBar/ThemeText". The root's own name is left
    // out, and a text on the root itself has an empty path.
    std::string path;  // below the root
    std::string font;
    std::string text;  // as the template writes it
    bool localized = false;  // a TextHelper: the language's own face and the key's text
    std::string key;
};

// Walks the template tree depth first and adds at most one entry per node, merging its Text and
// TextHelper components.
void CollectTextElements(const JToken& node, const std::string& path, std::vector<TextElement>& out) {
    if (!node.IsObject()) return;
    // Created by whichever of the two components comes first, so their order within the node does
    // not matter. If a node has several Text components, the last one's font and text remain.
    std::optional<TextElement> element;
    // The conditional yields a vector value of its own, which the loop keeps alive. A node without
    // a component list simply gives an empty one.
    for (const auto& component : node["components"]->GetArray() ? node["components"]->GetArray()->Items()
                                                                 : std::vector<std::shared_ptr<JToken>>{}) {
        auto type = (*component)["component"]->GetString();
        if (type == "Text") {
            if (!element) element.emplace();
            element->font = (*component)["font"]->OptString("");
            element->text = (*component)["text"]->OptString("");
        } else if (type == "TextHelper") {
            if (!element) element.emplace();
            element->localized = true;
            element->key = (*component)["Key"]->OptString("");
        }
    }
    // A node without a font names no face to test, so a TextHelper without a Text beside it is
    // dropped here.
    if (element && !element->font.empty()) {
        element->path = path;
        out.push_back(*element);
    }
    if (auto children = node["children"]->GetArray())
        for (const auto& child : children->Items()) {
            std::string name = (*child)["name"]->OptString("");
            CollectTextElements(*child, path.empty() ? name : path + "/" + name, out);
        }
}

// Every text element of every template, in each language: the face it draws with (its own, or
// the language's for a localized one) must have a glyph for every character it can show.
void CheckTemplateFaces(Report& report, const Tables& tables) {
    std::map<std::string, std::shared_ptr<Engine::Font>> fonts;
    auto font = [&](const std::string& path) {
        auto& slot = fonts[path];
        if (!slot) slot = OpenFont(path);
        return slot;
    };
    // Returns the texts a key or marker stands for in one language. An unknown key gives an empty
    // list and no problem here, since CheckKeys is the check that reports missing keys.
    auto lookup = [&](const std::string& folder, const std::string& key) -> std::vector<std::string> {
        std::vector<std::string> found;
        auto lang = tables.find(folder);
        if (lang == tables.end()) return found;
        for (const auto& [table, texts] : lang->second) {
            if (key == EVERY_SCRIPT_TEXT && table == "ScriptText")
                for (const auto& [k, text] : texts) found.push_back(text);
            // Theme names serve as table keys themselves, so the displayed form comes from looking
            // each one up in the language's texts.
            if (key == THEME_NAMES)
                for (const std::string& name : Game::GameController::DefaultThemeNames())
                    if (auto it = texts.find(name); it != texts.end()) found.push_back(it->second);
            if (auto it = texts.find(key); it != texts.end()) found.push_back(it->second);
        }
        return found;
    };
    std::map<std::string, std::vector<TextElement>> templates;
    for (const auto& entry : fs::recursive_directory_iterator(Resources())) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.size() < 9 || name.substr(name.size() - 9) != ".tpl.json") continue;
        std::string rel = fs::relative(entry.path(), Resources()).string();
        rel = rel.substr(0, rel.size() - 9);
        // A template that does not parse throws from here and ends the whole section, unlike in
        // CheckKeys, where it costs one problem and the walk goes on.
        CollectTextElements(*JToken::Parse(ReadFile(entry.path())), "", templates[rel]);
    }
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> codeKeys;
    for (const CodeText& code : CodeTexts()) {
        auto it = templates.find(code.templatePath);
        // Guards the hand-kept CodeTexts list: after an element is renamed or moved, its entry
        // would match nothing and its texts would go untested without a word.
        bool known = it != templates.end() && std::any_of(it->second.begin(), it->second.end(),
                                                          [&](const TextElement& e) { return e.path == code.element; });
        if (!known) report.Fail(std::string(code.templatePath) + " has no text element " + code.element + " for the game's code");
        // Assigned rather than appended, so a second CodeTexts entry for the same template and
        // element would replace the first one's keys.
        codeKeys[{code.templatePath, code.element}] = code.keys;
    }
    for (const auto& [templatePath, elements] : templates) {
        for (const TextElement& element : elements) {
            for (LanguageEnum language : SHIPPED) {
                std::string folder = LumoPlugin::Localization::LanguageName(language);
                std::string face = element.font;
                if (element.localized) {
                    // The element's own font only decides between regular and bold here. When
                    // FacePath gives an empty path, the language has no face of its own and the
                    // element's font stays.
                    std::string own = LocalizedFont::FacePath(language, LocalizedFont::IsBoldFace(element.font));
                    if (!own.empty()) face = own;
                }
                std::vector<std::string> shown;
                // With a key, the literal text in the template is not tested, as the language's
                // text takes its place. Without one, the literal is tested in each language.
                if (!element.key.empty()) shown = lookup(folder, element.key);
                else shown.push_back(element.text);
                // Indexing adds an empty list for elements the code does not write to, so the loop
                // then does nothing. Code texts are tested in addition to the key's text or the
                // literal.
                for (const std::string& key : codeKeys[{templatePath, element.path}])
                    for (auto& text : lookup(folder, key)) shown.push_back(std::move(text));
                std::set<char32_t> missing;
                // Opened even when there is nothing to show, so a missing font file is noticed for
                // empty elements too.
                auto f = font(face);
                for (const std::string& text : shown)
                    for (char32_t cp : CodePoints(text))
                        if (cp >= 0x20 && !f->HasGlyph(cp)) missing.insert(cp);
                if (missing.empty()) continue;
                std::string list;
                int count = 0;
                // The set holds each character once in ascending order, so the 8 codes listed are
                // the lowest ones, while the total counts them all.
                for (char32_t cp : missing)
                    if (++count <= 8) list += " " + Hex(cp);
                report.Fail(templatePath + " " + element.path + " in " + folder + ": " + face + " lacks " +
                            std::to_string(missing.size()) + " character(s):" + list);
            }
        }
    }
}

// Letters only plus spaces, hyphens and apostrophes; no separator at either end or doubled.
bool WellFormed(const std::string& word) {
    if (word.empty()) return false;
    // Works byte by byte on ASCII, so an accented letter, which takes several bytes in UTF-8, is
    // refused. "ice-cream" passes, while "-ice" and "ice--cream" fail.
    auto separator = [](char c) { return c == ' ' || c == '-' || c == '\''; };
    if (separator(word.front()) || separator(word.back())) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !separator(c)) return false;
        if (separator(c) && i > 0 && separator(word[i - 1])) return false;
    }
    return true;
}

// Besides checking the lists, this fills characters, which CheckGlyphs needs. An unreadable list
// is reported and the next theme goes on.
void CheckWordLists(Report& report, std::set<char32_t>& characters) {
    for (const std::string& name : Game::GameController::DefaultThemeNames()) {
        fs::path path = Resources() / (std::string(Game::GameController::THEME_WORDS_FOLDER) + name + ".txt");
        std::string text;
        try {
            text = ReadFile(path);
        } catch (const std::exception& e) {
            report.Fail(e.what());
            continue;
        }
        std::istringstream lines(text);
        std::string line;
        int number = 0, entries = 0;
        std::set<std::string> seen;
        while (std::getline(lines, line)) {
            ++number;
            // getline splits on line feeds only, so a file with Windows line endings leaves a
            // carriage return that would make each word malformed.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            ++entries;
            // Collected before the word is judged, so a stray character in a bad entry is also
            // looked for in the fonts.
            for (char32_t cp : CodePoints(line)) characters.insert(cp);
            if (!WellFormed(line)) report.Fail(name + ".txt line " + std::to_string(number) + ": '" + line + "' is not a word");
            int letters = Game::LetterCount(line);
            // One entry can be reported more than once, because the form, length and duplicate
            // checks do not exclude each other.
            if (letters < 3 || letters > 10)
                report.Fail(name + ".txt line " + std::to_string(number) + ": '" + line + "' has " +
                            std::to_string(letters) + " letters");
            // insert returns false in second when the normalized form is already there, so two
            // spellings that normalize alike count as duplicates. The set is new for each theme,
            // and a word may appear in several lists.
            if (!seen.insert(Game::NormalizeWord(line)).second)
                report.Fail(name + ".txt line " + std::to_string(number) + ": '" + line + "' is listed twice");
        }
        // Blank lines are left out of the count, but malformed and repeated entries are included.
        if (entries < 40) report.Fail(name + ".txt has " + std::to_string(entries) + " words, fewer than 40");
    }
}

// The letters of a board along a place, first to last.
std::string Spell(const Game::Board& board, const Game::WordPlace& place) {
    // The difference of the two comparisons is the sign of the step: 1, 0 or -1. From row 2,
    // column 5 to row 5, column 2, dr is 1, dc is -1 and steps is 3, so four letters are read.
    int dr = (place.EndPosition.row > place.StartPosition.row) - (place.EndPosition.row < place.StartPosition.row);
    int dc = (place.EndPosition.col > place.StartPosition.col) - (place.EndPosition.col < place.StartPosition.col);
    int steps = std::max(std::abs(place.EndPosition.row - place.StartPosition.row),
                         std::abs(place.EndPosition.col - place.StartPosition.col));
    // A place must run along a row, a column or an exact diagonal. From (0,0) to (2,3) the
    // distances are 2 and 3, and unit steps would miss the end.
    bool straight = place.EndPosition.row == place.StartPosition.row || place.EndPosition.col == place.StartPosition.col ||
                    std::abs(place.EndPosition.row - place.StartPosition.row) ==
                        std::abs(place.EndPosition.col - place.StartPosition.col);
    if (!straight) return "(not a straight line)";
    std::u16string letters;
    // The end position is part of the word, hence the inclusive bound. Equal start and end read a
    // single letter.
    for (int i = 0; i <= steps; ++i) {
        int r = place.StartPosition.row + dr * i, c = place.StartPosition.col + dc * i;
        // Tested at each step before the board is indexed, so a wrong place gives a message in the
        // report and not a read outside the board.
        if (r < 0 || c < 0 || r >= board.RowSize || c >= board.ColumnSize) return "(off the board)";
        letters += board.BoardCharacters[r][c];
    }
    return Game::ToUtf8(letters);
}

// Builds each level's board through the controller and compares it with the level's row. A level
// that fails to build is reported and the rest go on.
void CheckLevels(Report& report, Game::GameController& controller) {
    int built = 0;
    for (const auto& [index, level] : controller.LevelsMap) {
        // The entry that is the same object as MaxLevel() is not built or checked.
        if (level.get() == controller.MaxLevel()) continue;
        std::string where = "level " + std::to_string(index);
        if (!controller.ThemesMap.count(level->Theme)) {
            report.Fail(where + ": theme '" + level->Theme + "' does not exist");
            continue;
        }
        Game::Board board;
        try {
            board = controller.GetBoardByLevel(*level);
        } catch (const std::exception& e) {
            report.Fail(where + ": " + e.what());
            continue;
        }
        ++built;
        if (static_cast<int>(board.UsedWords.size()) != level->WordSize)
            report.Fail(where + ": holds " + std::to_string(board.UsedWords.size()) + " words, its row asks for " +
                        std::to_string(level->WordSize));
        // The size and spelling checks below apply only to hand-made boards. Other levels are done
        // once their word count has been compared.
        if (!level->IsConfig) continue;
        if (board.RowSize != level->RowSize || board.ColumnSize != level->ColSize)
            report.Fail(where + ": the hand-made board is " + std::to_string(board.RowSize) + " x " +
                        std::to_string(board.ColumnSize) + ", its row says " + std::to_string(level->RowSize) + " x " +
                        std::to_string(level->ColSize));
        for (const auto& place : board.Places) {
            std::string spelled = Spell(board, place);
            // Both sides are normalized, so only differences that survive NormalizeWord are
            // reported. The messages Spell returns for a bad place go through the same comparison.
            if (Game::NormalizeWord(spelled) != Game::NormalizeWord(place.Word))
                report.Fail(where + ": '" + place.Word + "' reads '" + spelled + "' along its place");
        }
    }
    // Without this, a catalogue with no levels to build would pass as ok, since the loop would
    // have nothing to report.
    if (built == 0) report.Fail("no level could be built");
}

// Every shipped template and scene built as the game builds it, hooks not run: unknown
// members, components and fields, values of the wrong type and unresolved references.
void CheckTemplates(Report& report) {
    Engine::World world;
    world.MakeCurrent();
    Engine::App::RegisterEngineTypes();
    // Both sets of types are registered before the first Validate call, which would otherwise meet
    // components it does not know.
    Wordgrove::RegisterComponents();
    const fs::path root = Engine::Paths::ResourcesPath();
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string rel = fs::relative(entry.path(), root).generic_string();
        // The cut path is relative to the resources folder and uses forward slashes on each
        // platform, as in "UI/CommonTip".
        if (entry.is_regular_file() && rel.ends_with(TEMPLATE_SUFFIX)) paths.push_back(rel.substr(0, rel.size() - TEMPLATE_SUFFIX.size()));
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths)
        for (const std::string& fault : Engine::Templates::Validate(path)) report.Fail(fault);
    world.Clear();
}

// Each theme needs two pictures, and they are tested separately so that both can be reported for
// one theme.
void CheckPictures(Report& report, Game::GameController& controller) {
    for (const auto& theme : controller.Themes) {
        if (!theme->Icon()) report.Fail("theme " + theme->Name + " has no picture in the Theme atlas");
        if (!theme->LockIcon()) report.Fail("theme " + theme->Name + " has no picture in the LockTheme atlas");
    }
}

int Run(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        // The value is taken by the ++i inside, which also makes the loop step over it. A
        // --resources with nothing after it falls through to the usage error.
        if (args[i] == "--resources" && i + 1 < args.size()) {
            Engine::Paths::SetResourcesPath(args[++i]);
        } else {
            return UsageError(COMMAND, "unknown argument '" + args[i] + "'");
        }
    }
    int problems = CheckContent(std::cout);
    if (problems > 0) {
        std::cout << problems << " problem(s)\n";
        return EXIT_ERROR;
    }
    std::cout << "content is sound\n";
    return EXIT_OK;
}

// Constructed at program start, before main runs. COMMAND stands earlier in the same file and is
// therefore initialized first.
Registration registration(COMMAND);
}  // namespace

// Returns the number of problems, with 0 meaning that no check failed. It uses the resources path
// as it stands, so Run sets that path before the call.
int CheckContent(std::ostream& out) {
    Engine::RenderAssets::RegisterLoaders();
    Report report(out);
    // Filled by reference inside the early sections and read by the later ones. If a filling
    // section stops, the later ones still run on what was gathered.
    Tables tables;
    std::set<char32_t> wordCharacters;
    report.Section("text tables", [&] { tables = ReadTables(report); });
    report.Section("text keys in every language", [&] { CheckKeys(report, tables); });
    // Must come before the glyph section, which would otherwise see an empty character set and
    // test only the table texts.
    report.Section("word lists", [&] { CheckWordLists(report, wordCharacters); });
    report.Section("glyphs in the shipped fonts", [&] { CheckGlyphs(report, tables, wordCharacters); });
    report.Section("faces of the template texts", [&] { CheckTemplateFaces(report, tables); });
    report.Section("templates and scenes", [&] { CheckTemplates(report); });

    Game::GameController controller;
    bool catalogue = false;
    report.Section("level catalogue", [&] {
        controller.LoadCatalogue();
        // Reached only when LoadCatalogue returns normally. Section swallows the exception, so
        // this flag is how the code below learns that the controller is usable.
        catalogue = true;
    });
    if (catalogue) {
        report.Section("levels and hand-made boards", [&] { CheckLevels(report, controller); });
        report.Section("theme pictures", [&] { CheckPictures(report, controller); });
    }
    return report.Problems();
}

}  // namespace Tool
