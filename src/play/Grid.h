#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunRandom.h"
#include "engine/core/RunValue.h"
#include "engine/core/Vector2.h"
#include "engine/input/PointerHandlers.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CallbackList.h"
#include "game/FontSize.h"
#include "play/HighLightLayer.h"
#include "puzzle/ColorPool.h"
#include "puzzle/Random.h"

namespace Engine {
class Font;
class Image;
struct Sprite;
}  // namespace Engine

namespace Game {

class Board;
class LetterItem;
class SelectWord;

// The interactive letter grid of the game screen: lays out the board in play as square cells,
// lets the player drag a straight run and proposes it to the game controller, which records a
// find; the grid shows the outcome, its capsules and rings through its highlight layer. One at
// a time, reachable as Ins().
class Grid : public Engine::Component,
             public Engine::IPointerDownHandler,
             public Engine::IDragHandler,
             public Engine::IPointerUpHandler {
public:
    static Grid* Ins() { return Instance(); }

    // Template fields. The font and sprites are loaded from the names when the grid is created.
    std::shared_ptr<Engine::Font> letterFont;
    std::shared_ptr<Engine::Sprite> highLightSprite;
    std::shared_ptr<Engine::Sprite> endSpriteCircle;
    std::shared_ptr<Engine::Sprite> extendSprite;
    std::shared_ptr<Engine::Sprite> tipCircleSprite;
    std::string letterFontStr = "Fonts/GroveRounded-Bold";
    std::string highLightSpriteStr = "highlight_capsule";  // names in the atlas "UI"
    std::string endSpriteCircleStr = "highlight_end";
    std::string extendSpriteStr = "highlight_glow";
    std::string tipCircleSpriteStr = "tip_circle";
    Engine::Ref<SelectWord> selectWord;
    std::vector<Engine::Color> highLightColors{Engine::Color::FromBytes(0x4A, 0x9F, 0xE0)};
    float highLightScale = 0.8f;  // capsule thickness / cell size
    Engine::Color endColor = Engine::Color::FromBytes(0xC9, 0xC9, 0xC9);
    Engine::Color encCircleColor = Engine::Color::White();
    Engine::Ref<Engine::Object> finger;
    Engine::Color letterColor = Engine::Color::FromBytes(0x2B, 0x2D, 0x42);

    // Raised when the last word's success animation has finished.
    Engine::CallbackList<> FindAllWord;
    // Each find, with the selection as read: upper case, no separators.
    Engine::CallbackList<const std::string&> FindWord;
    // The end-of-board letter animation has finished.
    Engine::CallbackList<> AnimationEnd;
    // One frame after each set-up.
    Engine::CallbackList<> OnSetup;

    // Builds the cells and capsules for GameController::Ins()->CurrentBoard.
    void SetUp();

    // Same row, same column or a 45-degree diagonal; false when either is missing.
    static bool IsLegalState(const LetterItem* startLetter, const LetterItem* endLetter);
    // The run from the start to the end cell, upper case; empty when not legal.
    std::string GetSelectWord() const;
    // Without spaces, hyphens and apostrophes, lower case.
    static std::string filterWord(std::string_view word);
    // One of the board's words, not yet found.
    bool IsFindWord(const std::string& word) const;
    LetterItem* GetLetterByScreenPosition(Engine::Vector2 screenPoint) const;
    // In the grid's own space (origin at its centre); (0, 0) when it cannot be converted.
    Engine::Vector2 GetPositionByScreenPosition(Engine::Vector2 screenPoint) const;
    void UpdateLettersColor();

    // Feedback, drawn by the highlight layer: the hint, the developer's capsule; and the letter size.
    // Circles the first letter of the hinted word (HintedPlace); false when a marker is shown or
    // no word is left. The game controller sells the hint; this only draws it.
    bool ShowTip();
    // The ring shown swells and settles once, to answer a hint tap while it is up; false without one.
    bool PulseTip();
    // Developer aid: a green capsule over the next unfound word, nothing recorded.
    void GMShowTip();
    void SetFontSize(FontSize fontSize);

    // State, for the game screen, the developer console and tests.
    float CellSize() const { return _cellSize; }
    bool IsSelecting() const { return _isSelecting; }
    bool IsPlaying() const { return _isPlaying; }
    int HighLightIndex() const { return _colors.Current(); }
    const std::vector<int>& ColorIndexes() const { return _colors.Left(); }
    // Highlight colours are drawn from a source of their own; tests seed it to fix a board's look.
    void SeedColors(int32_t seed);
    int RowCount() const { return static_cast<int>(_letters.size()); }
    // Null outside the board.
    LetterItem* GetLetter(int row, int col) const;
    const std::vector<LetterItem*>& FoundLetters() const { return _foundLetters; }
    Engine::Image* SelectingHighLight() const { return _selectingHighLight.Get(); }
    Engine::Object* LetterContainer() const { return _letterContainer.Get(); }
    // The capsules, glows and hint ring, beneath the letters.
    HighLightLayer* Layer() const { return _layer.Get(); }
    // A cell's centre in the containers' space, from their top-left corner.
    static Engine::Vector2 CellPosition(const LetterItem* letter);

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Grid*& Instance() { return Engine::RunValue<Grid, Grid*>::Get(); }

    const Board* CurrentBoard() const;
    void LoadAssets();
    void BuildContainers();
    Engine::Color CurrentColor() const;
    void BuildCells(const Board& board);
    void RedrawHighLights(const Board& board);
    void RestoreFoundLetters(const Board& board);
    // The selection to the game controller: true when it recorded a find.
    bool ProposeFind() const;
    void OnFound(const std::string& word);
    void OnSelectSuccess();
    void OnSelectFinish();
    void ResetLettersColor();
    // Cells from the start to the end cell; empty when not legal.
    std::vector<LetterItem*> Walk(const LetterItem* start, const LetterItem* end) const;
    Engine::Object* MakeFlashCircle(LetterItem* cell) const;
    // Row by row, every cell or only those outside the found words.
    std::vector<std::vector<Engine::Ref<LetterItem>>> Rows(bool unfoundOnly) const;
    Engine::Routine PlaySetupAnimation();
    Engine::Routine PlayEndAnimation();
    Engine::Routine RaiseOnSetup();

    Engine::Ref<Engine::Object> _letterContainer;
    Engine::Ref<HighLightLayer> _layer;
    float _cellSize = 0;
    bool _isSelecting = false;
    bool _isPlaying = false;
    Engine::Ref<LetterItem> _startLetter;
    Engine::Ref<LetterItem> _endLetter;
    Engine::Ref<Engine::Image> _selectingHighLight;
    ColorPool _colors;
    Random _colorRandom{Engine::RunRandom::NextSeed()};
    std::vector<std::vector<LetterItem*>> _letters;
    std::vector<LetterItem*> _foundLetters;
    // The board the cells were built for, as the game controller holds it; the grid only reads it.
    std::shared_ptr<const Board> _board;
};

}  // namespace Game
