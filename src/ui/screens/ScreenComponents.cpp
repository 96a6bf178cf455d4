#include "ui/screens/ScreenComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "ui/screens/HallBoard.h"
#include "ui/screens/LeaderboardPanel.h"
#include "ui/screens/LoadingItem.h"
#include "ui/screens/LoadingProgress.h"
#include "ui/screens/MenuBackBtn.h"
#include "ui/screens/ModMenu.h"
#include "ui/widgets/Black.h"
#include "ui/widgets/Diamond.h"
#include "ui/widgets/DiamondNum.h"
#include "ui/widgets/RedPoint.h"
#include "ui/widgets/ScaleLevelBtn.h"
#include "ui/widgets/ScreenFit.h"

namespace UI {

void RegisterScreenComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ModMenu>("ModMenu");
    ComponentRegistry::Register<HallBoard>("HallBoard");
    ComponentRegistry::Register<LeaderboardPanel>("LeaderboardPanel");
    ComponentRegistry::Register<LoadingItem>("LoadingItem");
    ComponentRegistry::Register<LoadingProgress>("LoadingProgress");
    ComponentRegistry::Register<MenuBackBtn>("MenuBackBtn");
    ComponentRegistry::Register<DiamondNum>("DiamondNum");
    ComponentRegistry::Register<Diamond>("Diamond");
    ComponentRegistry::Register<RedPoint>("RedPoint");
    ComponentRegistry::Register<ScaleLevelBtn>("ScaleLevelBtn");
    ComponentRegistry::Register<ScreenFit>("ScreenFit");
    ComponentRegistry::Register<Black>("Black");
}

}  // namespace UI
