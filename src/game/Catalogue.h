#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/Difficulty.h"
#include "game/Level.h"
#include "game/Section.h"
#include "game/Theme.h"
#include "puzzle/Board.h"

namespace Engine {
struct TextAsset;
}
namespace LumoPlugin::Data::Json {
class JObject;
}

namespace Game {

// The game's fixed content: the themes with their word lists, prices and tabs, the chapters
// and levels of level mode, and the boards they make. Built once at start-up; the game
// controller is its face (GameController.ThemesMap, LevelsMap, ...).
class Catalogue {
public:
    static constexpr const char* DEFAULT_JSON_CONFIG = "Config/GameConfig";
    static constexpr const char* DEFAULT_LEVELS_CONFIG = "Config/Levels";
    static constexpr const char* THEME_WORDS_FOLDER = "Themes/";

    // The theme names of the shipped content in list order; used when the scene names none.
    static const std::vector<std::string>& DefaultThemeNames();

    // Content. The scene names its themes ("Themes": names, each word list read from
    // "Themes/<Name>") and its two text assets; left out, the shipped content is used.
    std::vector<std::shared_ptr<Theme>> Themes;
    std::shared_ptr<Engine::TextAsset> jsonConfig;
    std::shared_ptr<Engine::TextAsset> levelsConfig;

    // Built from the content.
    std::unordered_map<std::string, std::shared_ptr<Theme>> ThemesMap;
    std::map<int32_t, std::shared_ptr<Level>> LevelsMap;  // with the end marker
    int32_t MaxLevelIndex = 0;
    const std::map<int32_t, std::shared_ptr<Section>>& Sections() const { return _sections; }
    Level* MaxLevel() const { return _maxLevel; }

    // The content steps of start-up, untimed: the shipped content where none is set, then
    // InitThemes and InitSections. Throws the first content error.
    void LoadCatalogue();
    // Fills in the shipped content where the scene set none.
    void UseDefaultContent();
    void InitThemes();
    void InitSections();
    Board GetBoardByLevel(const Level& level);
    Board GetBoardByTheme(const Theme& theme, Difficulty difficulty) const;
    // A fixed 7 x 5 demonstration board with one word found.
    static Board DemoBoard();

    // The level of a stored index; content changed under a save resumes at the nearest level below.
    Level* LevelForIndex(int32_t index) const;

protected:
    std::vector<std::string> _themeNames;  // as the scene gives them

private:
    std::map<int32_t, std::shared_ptr<Section>> _sections;
    Level* _maxLevel = nullptr;
    std::shared_ptr<LumoPlugin::Data::Json::JObject> _levelFile;  // parsed on first use
};

}  // namespace Game
