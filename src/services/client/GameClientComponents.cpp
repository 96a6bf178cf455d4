#include "services/client/GameClientComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "services/client/Client.h"

namespace GameClient {

void RegisterComponents() { Engine::ComponentRegistry::Register<Client>("Client"); }

}  // namespace GameClient
