#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/CallbackList.h"
#include "game/Theme.h"
#include "game/ThemeType.h"
#include "ui/framework/SingleUiBehaviour.h"

namespace Engine {
class RecycleGridView;
class ToggleGroup;
}  // namespace Engine

namespace UI {

class DiamondNum;
class ThemeItem;
class ThemeItemController;

// Classic mode's theme list: a scrolling grid of theme tiles, one tab at a time
// (popular, new, special), unlocked themes first.
class ThemeBoard : public LumoUI::SingleUiBehaviour<ThemeBoard> {
public:
    static constexpr const char* TEMPLATE = "UI/ThemeBoard";

    Engine::Ref<Engine::RecycleGridView> scroller;
    Engine::Ref<DiamondNum> diamondNum;
    Engine::Ref<Engine::ToggleGroup> toggles;  // each toggle named after its ThemeType
    Engine::Ref<ThemeItemController> itemController;
    Engine::CallbackList<Game::ThemeType> OnToggleChange;

    static void Show();

    void OnUIShow(const LumoUI::UIArgs& args) override;
    void OnUIResume(bool fromCover) override;
    // Unlocked themes to the front of the controller's list, each group in its order.
    void ReSort();
    std::vector<std::shared_ptr<Game::Theme>> GetCurrentData() const;
    void OnThemeTypeClick() { ReSort(); }
    Game::ThemeType ActiveType() const { return _activeType; }
    const std::vector<std::shared_ptr<Game::Theme>>& Shown() const { return _shown; }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // The tab whose toggle is on; Pop when none is, or its name is no type.
    Game::ThemeType ToggledType() const;
    void ShowData();
    int RowNameSize(ThemeItem& item, int index);

    Game::ThemeType _activeType = Game::ThemeType::Pop;
    std::vector<std::shared_ptr<Game::Theme>> _shown;
    std::map<int, int> _rowNameSizes;  // by row of tiles, for the data shown
};

}  // namespace UI
