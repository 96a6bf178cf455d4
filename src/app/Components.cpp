#include "app/Components.h"

#include "engine/ui/UiComponents.h"
#include "game/RegisterComponents.h"
#include "infra/localization/LocalizationComponents.h"
#include "play/BoardComponents.h"
#include "play/GridComponents.h"
#include "services/ads/AdComponents.h"
#include "services/client/GameClientComponents.h"
#include "ui/framework/RegisterFrameworkComponents.h"
#include "ui/screens/ScreenComponents.h"
#include "ui/widgets/WidgetComponents.h"

namespace Wordgrove {

void RegisterComponents() {
    Engine::UiComponents::Register();
    LumoPlugin::Localization::LocalizationComponents::Register();
    GameClient::RegisterComponents();
    Game::RegisterComponents();
    LumoUI::RegisterFrameworkComponents();
    UI::RegisterWidgetComponents();
    UI::RegisterScreenComponents();
    Game::RegisterGridComponents();
    Game::RegisterBoardComponents();
    GameClient::RegisterAdComponents();
}

}  // namespace Wordgrove
