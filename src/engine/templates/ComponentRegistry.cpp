#include "engine/templates/ComponentRegistry.h"

#include <map>

#include "engine/core/Component.h"

namespace Engine {

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

std::map<std::type_index, std::string>& Names() {
    static std::map<std::type_index, std::string> names;
    return names;
}
}  // namespace

void ComponentRegistry::RegisterFactory(std::string name, std::type_index type, Factory factory) {
    Names()[type] = name;
    Factories()[std::move(name)] = std::move(factory);
}

std::string_view ComponentRegistry::NameOf(const Component& component) {
    auto it = Names().find(typeid(component));
    return it == Names().end() ? std::string_view{} : std::string_view(it->second);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::IsRegistered(std::string_view name) { return Factories().contains(name); }

}  // namespace Engine
