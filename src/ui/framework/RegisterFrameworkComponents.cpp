#include "ui/framework/RegisterFrameworkComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "ui/framework/UIMod.h"

namespace LumoUI {

void RegisterFrameworkComponents() {
    Engine::ComponentRegistry::Register<UIPool>("UIPool");
    Engine::ComponentRegistry::Register<UIStack>("UIStack");
    Engine::ComponentRegistry::Register<UIMod<>>("UIMod");
}

}  // namespace LumoUI
