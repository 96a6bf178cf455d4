#include "services/client/Client.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "services/client/EventModule.h"
#include "services/client/NativeModule.h"

namespace GameClient {

using Engine::Log;

Client* Client::Create() {
    Engine::Object* object = Engine::Object::Create(OBJECT_NAME);
    object->GetWorld()->DontDestroyOnLoad(object);
    Client* client = object->AddComponent<Client>();
    Ins() = client;
    return client;
}

void Client::Awake() {
    Ins() = this;
    Config = ClientConfig::Load();
}

void Client::OnDestroy() {
    for (BaseModule* module : modList) module->Destroy();
    if (Ins() == this) Ins() = nullptr;
}

BaseModule* Client::AddModule(std::unique_ptr<BaseModule> module) {
    BaseModule* raw = module.get();
    _ownedModules.push_back(std::move(module));
    modList.push_back(raw);
    return raw;
}

void Client::AddModules() {
    Event = AddModule<EventModule>();
    auto native = NativeModule::CreateInsType();
    Native = native.get();
    AddModule(std::move(native));
}

void Client::Init(std::function<void()> cb) {
    Log::Info("客户端开始初始化");
    if (modList.empty())
        AddModules();
    else
        Log::Warning("[Client] Init again: the modules are already there");
    InitFrom(0, std::move(cb));
}

void Client::InitFrom(size_t index, std::function<void()> cb) {
    if (index >= modList.size()) {
        for (BaseModule* module : modList) module->Ready();
        Log::Info("客户端初始化结束");
        if (cb) cb();
        return;
    }
    Engine::Ref<Client> self(this);
    auto answered = std::make_shared<bool>(false);
    modList[index]->Init([self, index, cb, answered] {
        // A module that answers twice must not start the rest twice.
        if (*answered) {
            Log::Warning("[Client] module " + std::to_string(index) + " answered its start-up twice");
            return;
        }
        *answered = true;
        if (Client* client = self.Get()) client->InitFrom(index + 1, cb);
    });
}

void Client::RestartGame() {
    Engine::World* world = GetObject()->GetWorld();
    std::vector<Engine::Object*> scene, persistent;
    for (size_t i = 0; i < world->RootCount(); ++i) {
        Engine::Object* root = world->GetRoot(i);
        (world->IsPersistent(root) ? persistent : scene).push_back(root);
    }
    for (Engine::Object* root : scene) {
        Log::Info("[Client] RestartGame destroys " + root->Name());
        Engine::Object::Destroy(root);
    }
    Engine::Tweens::KillAll();
    for (Engine::Object* root : persistent) {
        if (KeptOnRestart().contains(root->Name())) continue;
        Log::Info("[Client] RestartGame destroys " + root->Name());
        Engine::Object::Destroy(root);
    }
    world->LoadScene("Menu");
}

void Client::Destroy() { Engine::Object::Destroy(GetObject()); }

void Client::KeepOnRestart(const std::string& rootName) { KeptOnRestart().insert(rootName); }

void Client::ClearKeptOnRestart() { KeptOnRestart().clear(); }

}  // namespace GameClient
