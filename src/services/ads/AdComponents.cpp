#include "services/ads/AdComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "services/ads/DesktopAdCard.h"

namespace GameClient {

void RegisterAdComponents() { Engine::ComponentRegistry::Register<DesktopAdCard>("DesktopAdCard"); }

}  // namespace GameClient
