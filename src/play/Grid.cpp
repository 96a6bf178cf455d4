#include "play/Grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/routine/Routines.h"
#include "engine/templates/Fields.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "play/FontScale.h"
#include "play/LetterItem.h"
#include "play/SelectWord.h"
#include "puzzle/Board.h"
#include "puzzle/BoardRules.h"
#include "puzzle/WordText.h"
#include "services/resources/UResources.h"
#include "ui/widgets/AudioManager.h"

namespace Game {

namespace {

using EColor = Engine::Color;
using Engine::Image;
using Engine::Object;
using Engine::Ref;
using Engine::Vector2;

Position CellOf(const LetterItem* letter) { return {letter->Row, letter->Col}; }

EColor ToEngine(const Game::Color& c) { return {c.r, c.g, c.b, c.a}; }
Game::Color ToGame(const EColor& c) { return {c.r, c.g, c.b, c.a}; }

Engine::Tween FadeTo(Engine::Graphic* graphic, float alpha, float duration) {
    Ref<Engine::Graphic> ref = graphic;
    return Engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                              [ref](float a) { if (ref) ref->color.a = a; }, alpha, duration, graphic);
}

// Fades in, fades out, then goes.
void Flash(Image* circle, float half) {
    Ref<Object> object = circle->GetObject();
    Engine::Tweens::NewSequence()
        .Append(FadeTo(circle, 1, half))
        .Append(FadeTo(circle, 0, half))
        .AppendCallback([object] { if (object) Object::Destroy(object.Get()); })
        .SetTarget(circle);
}

void PlaySfx(const std::string& clip) { UI::AudioManager::PlaySfx(clip); }

}  // namespace

void Grid::Bind(Engine::Fields& f) {
    f.Path<Engine::Font>("letterFontStr", letterFontStr);
    f.SpriteName("highLightSpriteStr", "UI", highLightSpriteStr);
    f.SpriteName("endSpriteCircleStr", "UI", endSpriteCircleStr);
    f.SpriteName("extendSpriteStr", "UI", extendSpriteStr);
    f.SpriteName("tipCircleSpriteStr", "UI", tipCircleSpriteStr);
    f("selectWord", selectWord);
    f("highLightColors", highLightColors);
    f("highLightScale", highLightScale);
    f("endColor", endColor);
    f("encCircleColor", encCircleColor);
    f("finger", finger);
    f("letterColor", letterColor);
}

void Grid::Awake() {
    Instance() = this;
    if (highLightColors.empty()) {
        // An empty palette would leave every draw without a colour.
        Engine::Log::Error("Grid: no highlight colours; using white");
        highLightColors.push_back(EColor::White());
    }
    LoadAssets();
    if (selectWord) selectWord->Hide();
    BuildContainers();
}

void Grid::OnDestroy() {
    if (Instance() == this) Instance() = nullptr;
}

void Grid::LoadAssets() {
    using LumoPlugin::Update::UResources;
    if (auto font = UResources::Load<Engine::Font>(letterFontStr)) letterFont = font;
    else Engine::Log::Warning("Grid: no letter font at " + letterFontStr);
    auto load = [](const std::string& name, std::shared_ptr<Engine::Sprite>& out) {
        auto atlas = UResources::Load<Engine::SpriteAtlas>("UI");
        auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
        if (sprite) out = sprite;
        else if (!out) Engine::Log::Warning("Grid: no sprite UI:" + name);
    };
    load(highLightSpriteStr, highLightSprite);
    load(endSpriteCircleStr, endSpriteCircle);
    load(extendSpriteStr, extendSprite);
    load(tipCircleSpriteStr, tipCircleSprite);
}

void Grid::BuildContainers() {
    Object* highLights = Object::Create("HighLightContainer", GetObject());
    highLights->Stretch();
    Object* letters = Object::Create("LetterContainer", GetObject());
    letters->Stretch();
    auto* layout = letters->AddComponent<Engine::GridLayoutGroup>();
    layout->childAlignment = Engine::TextAnchor::MiddleCenter;
    layout->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    _layer = highLights->AddComponent<HighLightLayer>();
    _letterContainer = letters;
}

const Board* Grid::CurrentBoard() const { return _board.get(); }

EColor Grid::CurrentColor() const { return highLightColors[static_cast<size_t>(_colors.Current())]; }

void Grid::SeedColors(int32_t seed) { _colorRandom = Random(seed); }

void Grid::SetUp() {
    auto* controller = GameController::Ins();
    _board = controller ? controller->CurrentBoard : nullptr;
    if (!_board) {
        Engine::Log::Error("Grid: no board to set up");
        return;
    }
    if (!_letterContainer || !IsActiveAndEnabled()) {
        Engine::Log::Error("Grid: set up while inactive");
        return;
    }
    const Board& board = *_board;

    // A selection or banner clip of the previous board must not act on this one.
    if (selectWord) selectWord->Cancel();
    if (_selectingHighLight) Object::Destroy(_selectingHighLight->GetObject());
    _isSelecting = _isPlaying = false;
    _startLetter.Reset();
    _endLetter.Reset();
    _selectingHighLight.Reset();

    _foundLetters.clear();
    if (selectWord) selectWord->Hide();
    _colors.Reset(static_cast<int>(highLightColors.size()), _colorRandom);
    _layer->SetLook({highLightSprite, extendSprite, tipCircleSprite, highLightScale});
    _layer->DestroyTipCircle();

    BuildCells(board);
    RedrawHighLights(board);
    RestoreFoundLetters(board);

    if (finger) finger->SetActive(false);
    Engine::Routines::Start(this, PlaySetupAnimation());
    Engine::Routines::Start(this, RaiseOnSetup());
}

void Grid::BuildCells(const Board& board) {
    Object* container = _letterContainer.Get();
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        Object* old = container->GetChild(i);
        old->SetActive(false);  // out of the layout before the deferred destroy
        Object::Destroy(old);
    }
    _letters.clear();

    int columns = std::max(board.ColumnSize, 1), rows = std::max(board.RowSize, 1);
    Vector2 size = container->RectSize();
    _cellSize = std::min(size.x / static_cast<float>(columns), size.y / static_cast<float>(rows));
    _layer->SetCellSize(_cellSize);
    auto* layout = container->GetComponent<Engine::GridLayoutGroup>();
    layout->cellSize = {_cellSize, _cellSize};
    layout->spacing = {};
    layout->padding = {};
    layout->constraintCount = columns;

    float scale = FontScale::GetScale(GameController::Ins()->CurrentFontSize);
    _letters.resize(static_cast<size_t>(board.RowSize));
    for (int r = 0; r < board.RowSize; ++r) {
        for (int k = 0; k < board.ColumnSize; ++k) {
            Object* cell = Object::Create("Letter", container);
            auto* item = cell->AddComponent<LetterItem>();
            Object* box = Object::Create("Container", cell);
            box->Stretch();
            box->localScale = {scale, scale, 1};
            Object* textObject = Object::Create("Text", box);
            textObject->Stretch();
            auto* text = textObject->AddComponent<Engine::Text>();
            text->font = letterFont;
            text->resizeTextForBestFit = true;
            text->resizeTextMaxSize = 200;
            text->fontSize = 200;
            text->alignment = Engine::TextAnchor::MiddleCenter;
            text->text = ToUtf8(ToUpper(LetterAt(board, {r, k})));
            text->color = letterColor.WithAlpha(0);
            item->characterText = text;
            item->textContainer = box;
            item->Row = r;
            item->Col = k;
            _letters[static_cast<size_t>(r)].push_back(item);
        }
    }
    layout->SetLayout();
}

void Grid::RedrawHighLights(const Board& board) {
    _layer->Clear();
    for (const HighLight& record : board.HighLights) {
        LetterItem* start = GetLetter(record.StartLetterPosition.x, record.StartLetterPosition.y);
        LetterItem* end = GetLetter(record.EndLetterPosition.x, record.EndLetterPosition.y);
        if (!start || !end) {
            Engine::Log::Warning("Grid: a recorded highlight lies outside the board; skipped");
            continue;
        }
        _layer->Draw(CellPosition(start), CellPosition(end), ToEngine(record.Color));
    }
}

// Words found before the board was left are white, and stay out of the end sweep, as a live find's.
void Grid::RestoreFoundLetters(const Board& board) {
    for (const HighLight& record : board.HighLights) {
        LetterItem* start = GetLetter(record.StartLetterPosition.x, record.StartLetterPosition.y);
        LetterItem* end = GetLetter(record.EndLetterPosition.x, record.EndLetterPosition.y);
        if (!start || !end || !IsLegalState(start, end)) continue;
        for (LetterItem* cell : Walk(start, end)) {
            if (std::find(_foundLetters.begin(), _foundLetters.end(), cell) != _foundLetters.end()) continue;
            _foundLetters.push_back(cell);
            if (cell->characterText) cell->characterText->color = EColor::White().WithAlpha(cell->characterText->color.a);
        }
    }
}

LetterItem* Grid::GetLetter(int row, int col) const {
    if (row < 0 || col < 0 || row >= static_cast<int>(_letters.size())) return nullptr;
    const auto& cells = _letters[static_cast<size_t>(row)];
    return col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : nullptr;
}

Vector2 Grid::CellPosition(const LetterItem* letter) { return letter->GetObject()->anchoredPosition; }

bool Grid::IsLegalState(const LetterItem* startLetter, const LetterItem* endLetter) {
    return startLetter && endLetter && IsLegalLine(CellOf(startLetter), CellOf(endLetter));
}

std::vector<LetterItem*> Grid::Walk(const LetterItem* start, const LetterItem* end) const {
    std::vector<LetterItem*> cells;
    if (!start || !end) return cells;
    for (Position p : LineCells(CellOf(start), CellOf(end)))
        if (LetterItem* cell = GetLetter(p.row, p.col)) cells.push_back(cell);
    return cells;
}

std::string Grid::GetSelectWord() const {
    const Board* board = CurrentBoard();
    if (!board || !IsLegalState(_startLetter.Get(), _endLetter.Get())) return {};
    return ReadRun(*board, CellOf(_startLetter.Get()), CellOf(_endLetter.Get()));
}

std::string Grid::filterWord(std::string_view word) { return NormalizeWord(word); }

bool Grid::IsFindWord(const std::string& word) const {
    const Board* board = CurrentBoard();
    return board && IsUnfoundWord(*board, word);
}

LetterItem* Grid::GetLetterByScreenPosition(Vector2 screenPoint) const {
    float half = _cellSize / 2;
    for (const auto& row : _letters) {
        for (LetterItem* cell : row) {
            Vector2 local;
            if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(cell->GetObject(), screenPoint, local))
                continue;
            // Left and lower edges belong to the cell, right and upper ones to its neighbours.
            if (local.x >= -half && local.x < half && local.y >= -half && local.y < half) return cell;
        }
    }
    return nullptr;
}

Vector2 Grid::GetPositionByScreenPosition(Vector2 screenPoint) const {
    Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(GetObject(), screenPoint, local)) return {};
    return local;
}

void Grid::UpdateLettersColor() {
    LetterItem* start = _startLetter.Get();
    LetterItem* end = _endLetter.Get();
    if (!start || !end) return;
    ResetLettersColor();
    for (LetterItem* cell : Walk(start, end))
        if (cell->characterText) cell->characterText->color = EColor::White();
}

void Grid::ResetLettersColor() {
    for (const auto& row : _letters)
        for (LetterItem* cell : row)
            if (cell->characterText && std::find(_foundLetters.begin(), _foundLetters.end(), cell) == _foundLetters.end())
                cell->characterText->color = letterColor;
}

void Grid::OnPointerDown(Engine::PointerEventData& data) {
    if (_isSelecting) return;
    if (_isPlaying && selectWord) selectWord->Stop();
    LetterItem* cell = GetLetterByScreenPosition(data.position);
    if (!cell) return;
    _isSelecting = true;
    _startLetter = cell;
    _endLetter = cell;
    if (selectWord) {
        selectWord->Show();
        selectWord->SetText(GetSelectWord());
    }
    UpdateLettersColor();
    _selectingHighLight = _layer->CreateHighLight(CellPosition(cell), CurrentColor());
    _layer->SetTipCircleShown(false);
    PlaySfx("Audio/gameBoard_click_letter");
}

void Grid::OnDrag(Engine::PointerEventData& data) {
    if (!_isSelecting || _isPlaying) return;
    LetterItem* start = _startLetter.Get();
    if (!start) return;
    // Into the letter container's space; it covers the grid, so this is the grid's own point shifted
    // only when the grid's pivot is off centre.
    Vector2 p = _letterContainer->InverseTransformPoint(GetObject()->TransformPoint(GetPositionByScreenPosition(data.position)));
    // In cell units from the first cell's centre, rows counted downwards.
    const Vector2 first = GetLetter(0, 0)->GetObject()->LocalPosition();
    const Position end = SnapToLine(CellOf(start), (first.y - p.y) / _cellSize, (p.x - first.x) / _cellSize, RowCount(),
                                    static_cast<int>(_letters[0].size()));
    LetterItem* best = GetLetter(end.row, end.col);
    _endLetter = best;
    UpdateLettersColor();
    if (_selectingHighLight) _layer->SetHighLight(_selectingHighLight.Get(), CellPosition(start), CellPosition(best));
    if (selectWord) selectWord->SetText(GetSelectWord());
}

void Grid::OnPointerUp(Engine::PointerEventData&) {
    if (!_isSelecting || _isPlaying) return;
    if (selectWord) selectWord->Show();
    LetterItem* start = _startLetter.Get();
    LetterItem* end = _endLetter.Get();
    const Board* board = CurrentBoard();
    if (board && IsLegalState(start, end)) {
        std::string word = GetSelectWord();
        if (ProposeFind()) {
            OnFound(word);
        } else {
            if (_selectingHighLight) Object::Destroy(_selectingHighLight->GetObject());
            _isPlaying = true;
            PlaySfx("Audio/word_select_wrong");
            if (selectWord) selectWord->FindFail([this] { OnSelectFinish(); });
            else OnSelectFinish();
        }
    } else if (_selectingHighLight) {
        Object::Destroy(_selectingHighLight->GetObject());
    }
    ResetLettersColor();
    _isSelecting = false;
    _startLetter.Reset();
    _endLetter.Reset();
    _selectingHighLight.Reset();
    _layer->SetTipCircleShown(true);
}

bool Grid::ProposeFind() const {
    auto* controller = GameController::Ins();
    const Board* board = CurrentBoard();
    const LetterItem* start = _startLetter.Get();
    const LetterItem* end = _endLetter.Get();
    if (!controller || !board || !start || !end) return false;
    const Image* capsule = _selectingHighLight.Get();
    EColor color = capsule ? capsule->color : CurrentColor().WithAlpha(HighLightLayer::CAPSULE_ALPHA);
    return controller->FindWord(*board, CellOf(start), CellOf(end), ToGame(color));
}

void Grid::OnFound(const std::string& word) {
    const Board& board = *CurrentBoard();
    LetterItem* start = _startLetter.Get();
    LetterItem* end = _endLetter.Get();
    Image* capsule = _selectingHighLight.Get();
    if (finger && finger->ActiveSelf()) finger->SetActive(false);
    _colors.Use(_colorRandom);
    _layer->DestroyTipCircle();
    for (LetterItem* cell : Walk(start, end))
        if (std::find(_foundLetters.begin(), _foundLetters.end(), cell) == _foundLetters.end()) _foundLetters.push_back(cell);

    if (board.FoundWords.Count() >= board.UsedWords.size()) {
        PlaySfx("Audio/choose_right_word_last");
    } else {
        if (capsule) _layer->BuildExtendCircle(capsule);
        PlaySfx("Audio/choose_right_word");
    }
    // Listeners hear of the word before the banner starts: a banner without its clip finishes at
    // once, and FindAllWord must not come before the last FindWord.
    FindWord.Invoke(word);
    _isPlaying = true;
    if (selectWord) selectWord->FindSuccess([this] { OnSelectSuccess(); });
    else OnSelectSuccess();
}

void Grid::OnSelectFinish() {
    if (selectWord) selectWord->Hide();
    _isPlaying = false;
}

void Grid::OnSelectSuccess() {
    OnSelectFinish();
    const Board* board = CurrentBoard();
    if (!board || board->FoundWords.Count() < board->UsedWords.size()) return;
    FindAllWord.Invoke();
    Engine::Routines::Start(this, PlayEndAnimation());
    for (Image* capsule : _layer->HighLights()) _layer->BuildExtendCircle(capsule);
}

Engine::Routine Grid::RaiseOnSetup() {
    co_await Engine::NextFrame();
    OnSetup.Invoke();
}

// Letter animations, hint, letter size.

Object* Grid::MakeFlashCircle(LetterItem* cell) const {
    Object* object = Object::Create("Circle", cell->GetObject());
    object->Stretch();
    object->localScale = {0.7f, 0.7f, 1};
    // Beneath the letter.
    object->SetAsFirstSibling();
    auto* image = object->AddComponent<Image>();
    image->sprite = endSpriteCircle;
    image->color = encCircleColor.WithAlpha(0);
    image->raycastTarget = false;
    return object;
}

// Weak, as a new board may replace the cells mid-animation.
std::vector<std::vector<Ref<LetterItem>>> Grid::Rows(bool unfoundOnly) const {
    std::vector<std::vector<Ref<LetterItem>>> rows;
    for (const auto& row : _letters) {
        auto& refs = rows.emplace_back();
        for (LetterItem* cell : row)
            if (!unfoundOnly || std::find(_foundLetters.begin(), _foundLetters.end(), cell) == _foundLetters.end())
                refs.emplace_back(cell);
    }
    return rows;
}

Engine::Routine Grid::PlaySetupAnimation() {
    // Every letter fades in, a restored find's in its white.
    for (const auto& row : Rows(false)) {
        for (const auto& ref : row) {
            LetterItem* cell = ref.Get();
            if (!cell) continue;
            Flash(MakeFlashCircle(cell)->GetComponent<Image>(), 0.2f);
            if (cell->characterText) FadeTo(cell->characterText.Get(), 1, 0.4f);
        }
        co_await Engine::Wait(0.04f);
    }
}

Engine::Routine Grid::PlayEndAnimation() {
    for (const auto& row : Rows(true)) {
        for (const auto& ref : row) {
            LetterItem* cell = ref.Get();
            if (!cell) continue;
            Flash(MakeFlashCircle(cell)->GetComponent<Image>(), 0.5f);
            cell->ChangeColor(endColor, 1);
        }
        co_await Engine::Wait(0.13f);
    }
    co_await Engine::Wait(0.87f);
    AnimationEnd.Invoke();
}

bool Grid::ShowTip() {
    if (_layer->TipCircle()) return false;
    const Board* board = CurrentBoard();
    const WordPlace* place = board ? HintedPlace(*board) : nullptr;
    LetterItem* cell = place ? GetLetter(place->StartPosition.row, place->StartPosition.col) : nullptr;
    if (!cell) return false;
    _layer->ShowTipCircle(cell->GetObject(), CurrentColor());
    return true;
}

bool Grid::PulseTip() { return _layer->PulseTipCircle(); }

void Grid::GMShowTip() {
    const Board* board = CurrentBoard();
    if (!board) return;
    const WordPlace* place = HintedPlace(*board);
    if (!place) return;
    LetterItem* start = GetLetter(place->StartPosition.row, place->StartPosition.col);
    LetterItem* end = GetLetter(place->EndPosition.row, place->EndPosition.col);
    if (!start || !end) return;
    Engine::Log::Info("tip: (" + std::to_string(start->Row) + ", " + std::to_string(start->Col) + ")");
    _layer->Draw(CellPosition(start), CellPosition(end), EColor{0, 1, 0, 1});
}

void Grid::SetFontSize(FontSize fontSize) {
    float scale = FontScale::GetScale(fontSize);
    for (const auto& row : _letters)
        for (LetterItem* cell : row)
            if (cell->textContainer) cell->textContainer->localScale = {scale, scale, 1};
}

}  // namespace Game
