#include "ui/screens/ThemeBoard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/RecycleGridView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/GameController.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/ThemeItem.h"
#include "ui/screens/ThemeItemController.h"
#include "ui/widgets/DiamondNum.h"

namespace UI {

using Game::GameController;
using Game::ThemeType;

void ThemeBoard::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->CoverScreen(TEMPLATE);
}

void ThemeBoard::Bind(Engine::Fields& f) {
    f("scroller", scroller);
    f("diamondNum", diamondNum);
    f("toggles", toggles);
    f("itemController", itemController);
}

void ThemeBoard::Awake() {
    _activeType = ToggledType();
    OnToggleChange.AddListener([this](ThemeType) {
        ReSort();
        ShowData();
        if (auto* grid = scroller.Get()) grid->ScrollToIndex(0);
    });
    if (auto* grid = scroller.Get()) {
        Engine::Ref<ThemeItemController> maker = itemController;
        grid->createCell = [maker](Engine::Object* content) -> Engine::Object* {
            ThemeItemController* controller = maker.Get();
            Engine::Object* cell = controller ? controller->Take() : nullptr;
            if (cell) cell->SetParent(content);
            return cell;
        };
        grid->bindCell = [this](Engine::Object* cell, int index) {
            auto* item = cell->GetComponent<ThemeItem>();
            if (!item || index < 0 || index >= static_cast<int>(_shown.size())) return;
            item->UpdateCell(_shown[static_cast<size_t>(index)]);
            item->SetNameMaxSize(RowNameSize(*item, index));
        };
    } else {
        Engine::Log::Error("ThemeBoard: the template has no scroller");
    }
}

ThemeType ThemeBoard::ToggledType() const {
    Engine::Toggle* on = toggles ? toggles->FirstActiveToggle() : nullptr;
    if (!on) return ThemeType::Pop;
    return Game::ParseThemeType(on->GetObject()->Name()).value_or(ThemeType::Pop);
}

// Tabs are polled rather than listened to, so a tab set in code counts as well.
void ThemeBoard::Update() {
    ThemeType type = ToggledType();
    if (type == _activeType) return;
    _activeType = type;
    OnToggleChange.Invoke(type);
}

void ThemeBoard::OnUIShow(const LumoUI::UIArgs& /*args*/) {
    ReSort();
    if (GameController::Ins()) ShowData();
}

void ThemeBoard::OnUIResume(bool /*fromCover*/) { ShowData(); }

void ThemeBoard::ReSort() {
    GameController* controller = GameController::Ins();
    if (!controller) return;
    auto& themes = controller->Themes;
    std::stable_partition(themes.begin(), themes.end(),
                          [controller](const std::shared_ptr<Game::Theme>& t) { return t && controller->IsUnlock(*t); });
}

std::vector<std::shared_ptr<Game::Theme>> ThemeBoard::GetCurrentData() const {
    std::vector<std::shared_ptr<Game::Theme>> data;
    if (GameController* controller = GameController::Ins())
        for (const auto& theme : controller->Themes)
            if (theme && theme->Type == _activeType) data.push_back(theme);
    return data;
}

// The names of a row of tiles share the size the longest of them fits at, so that no tile's
// name reads smaller than its neighbours'.
int ThemeBoard::RowNameSize(ThemeItem& item, int index) {
    Engine::RecycleGridView* grid = scroller.Get();
    const int columns = grid ? std::max(grid->constraintCount, 1) : 1;
    const int row = index / columns;
    if (auto it = _rowNameSizes.find(row); it != _rowNameSizes.end()) return it->second;
    int size = 0;
    const int end = std::min(static_cast<int>(_shown.size()), (row + 1) * columns);
    for (int i = row * columns; i < end; ++i) {
        int fits = item.NameFitSize(_shown[static_cast<size_t>(i)]->DisplayName());
        size = size == 0 ? fits : std::min(size, fits);
    }
    _rowNameSizes[row] = size;
    return size;
}

void ThemeBoard::ShowData() {
    _shown = GetCurrentData();
    _rowNameSizes.clear();
    if (auto* grid = scroller.Get()) grid->SetItemCount(static_cast<int>(_shown.size()));
}

}  // namespace UI
