#include "services/ads/AdComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "services/ads/DesktopAdCard.h"
#include "services/ads/HouseAdvert.h"

namespace GameClient {

void RegisterAdComponents() {
    Engine::ComponentRegistry::Register<DesktopAdCard>("DesktopAdCard");
    Engine::ComponentRegistry::Register<HouseAdvert>("HouseAdvert");
}

}  // namespace GameClient
