#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RunValue.h"
#include "services/client/BaseModule.h"
#include "services/client/ClientConfig.h"

namespace GameClient {

class EventModule;
class NativeModule;

// The long-lived client on the persistent object "Client": the build's
// configuration and the modules, started one after another.
class Client : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "Client";
    static Client*& Ins() { return Engine::RunValue<Client, Client*>::Get(); }

    std::vector<BaseModule*> modList;
    ClientConfig Config;
    EventModule* Event = nullptr;
    NativeModule* Native = nullptr;

    // Makes the persistent object "Client" with the client on it (which loads Config).
    static Client* Create();

    // Adds the modules, starts them in order, then Ready on each and cb.
    void Init(std::function<void()> cb);
    void AddModules();
    // Component classes go onto the client's object; other modules are owned by the client.
    template <class T, class... Args>
    T* AddModule(Args&&... args) {
        if constexpr (std::is_base_of_v<Engine::Component, T>) {
            T* module = GetObject()->AddComponent<T>(std::forward<Args>(args)...);
            modList.push_back(module);
            return module;
        } else {
            return static_cast<T*>(AddModule(std::unique_ptr<BaseModule>(new T(std::forward<Args>(args)...))));
        }
    }
    BaseModule* AddModule(std::unique_ptr<BaseModule> module);

    // Tears every scene and persistent object down (but those kept below) and loads "Menu" again.
    void RestartGame();
    void Destroy();

    // Persistent roots RestartGame leaves alone (the game-services package's).
    static void KeepOnRestart(const std::string& rootName);
    static void ClearKeptOnRestart();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitFrom(size_t index, std::function<void()> cb);

    std::vector<std::unique_ptr<BaseModule>> _ownedModules;
    static std::set<std::string>& KeptOnRestart() { return Engine::RunValue<Client, std::set<std::string>>::Get(); }
};

}  // namespace GameClient
