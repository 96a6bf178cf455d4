#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Engine {

class Component;

// Component types by class name, so templates can name them. Each layer
// registers its own types from one function called at start-up.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(std::string name) {
        RegisterFactory(name, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static void RegisterFactory(std::string name, std::type_index type, Factory factory);
    // Null for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // The registered name of a component's exact type; empty when unregistered.
    static std::string_view NameOf(const Component& component);
};

}  // namespace Engine
