#include "play/WordList.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/GameController.h"
#include "play/WordItem.h"
#include "puzzle/WordText.h"

namespace Game {

void WordList::Bind(Engine::Fields& f) { f("wordItemTemplate", wordItemTemplate); }

void WordList::Awake() { Instance() = this; }

void WordList::OnDestroy() {
    if (Instance() == this) Instance() = nullptr;
}

std::string WordList::ToUpperWord(std::string_view word) {
    std::u16string units = ToUtf16(word);
    for (char16_t& u : units) {
        if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - 32);
        else if (u >= 0xE0 && u <= 0xFE && u != 0xF7) u = static_cast<char16_t>(u - 32);  // Latin-1 letters
    }
    return ToUtf8(units);
}

std::vector<WordItem*> WordList::Items() const {
    std::vector<WordItem*> items;
    Engine::Object* self = GetObject();
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        Engine::Object* child = self->GetChild(i);
        if (child->IsDestroying()) continue;
        if (auto* item = child->GetComponent<WordItem>()) items.push_back(item);
    }
    return items;
}

void WordList::SetUp() {
    Engine::Object* self = GetObject();
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        Engine::Object* child = self->GetChild(i);
        // Destruction waits for the frame's end; hidden now so the layout skips them.
        child->SetActive(false);
        Engine::Object::Destroy(child);
    }
    auto* controller = GameController::Ins();
    if (!controller || !controller->CurrentBoard) return;
    const auto& words = controller->CurrentBoard->UsedWords;
    std::vector<std::pair<WordItem*, std::string>> made;
    for (const auto& word : words) {
        Engine::Object* itemObject = wordItemTemplate.Instantiate(self);
        if (!itemObject) break;  // the template logged why
        if (auto* item = itemObject->GetComponent<WordItem>()) made.emplace_back(item, ToUpperWord(word));
    }
    // Items fit their word's area to their cell, so the cells come first.
    FitLayout(static_cast<int>(words.size()));
    const auto& found = controller->CurrentBoard->FoundWords;
    for (auto& [item, text] : made) {
        item->SetWord(text);
        if (found.Contains(NormalizeWord(text))) item->ShowElided();
    }
}

void WordList::ElideWord(const std::string& word) {
    std::string wanted = NormalizeWord(word);
    for (WordItem* item : Items())
        if (NormalizeWord(item->Word()) == wanted) item->Elide();
}

void WordList::Update() {
    if (_count > 0 && GetObject()->RectSize() != _fittedSize) FitLayout(_count);
}

// Few words read best in two wide columns; many take three and shorter rows.
void WordList::FitLayout(int count) {
    auto* layout = GetComponent<Engine::GridLayoutGroup>();
    _count = count;
    if (!layout || count <= 0) return;
    Engine::Vector2 area = GetObject()->RectSize();
    _fittedSize = area;
    int columns = count <= 4 ? 2 : 3;
    int rows = (count + columns - 1) / columns;
    layout->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = columns;
    float width = (area.x - layout->spacing.x * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    float height = std::min(84.0f, (area.y - layout->spacing.y * static_cast<float>(rows - 1)) / static_cast<float>(rows));
    layout->cellSize = {width, std::max(height, 24.0f)};
    layout->SetLayout();
}

}  // namespace Game
