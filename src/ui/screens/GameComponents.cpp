#include "ui/screens/GameComponents.h"

#include "engine/ui/UiComponents.h"
#include "game/RegisterComponents.h"
#include "infra/localization/LocalizationComponents.h"
#include "play/BoardComponents.h"
#include "play/GridComponents.h"
#include "services/client/GameClientComponents.h"
#include "ui/framework/RegisterFrameworkComponents.h"
#include "ui/screens/ScreenComponents.h"

namespace UI {

void RegisterGameComponents() {
    Engine::UiComponents::Register();
    LumoUI::RegisterFrameworkComponents();
    LumoPlugin::Localization::LocalizationComponents::Register();
    Game::RegisterComponents();
    Game::RegisterGridComponents();
    Game::RegisterBoardComponents();
    GameClient::RegisterComponents();
    RegisterScreenComponents();
}

}  // namespace UI
