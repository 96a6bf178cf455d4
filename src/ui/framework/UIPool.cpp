#include "ui/framework/UIPool.h"

#include <iterator>

#include "ui/framework/IUIPoolBehaviour.h"

namespace LumoUI {

Engine::Object* UIPool::Spawn(const UITemplate& tpl) {
    if (!tpl) return nullptr;
    ForgetDestroyed();
    auto& entry = _templateToList[tpl.get()];
    if (!entry.second) entry = {tpl, std::make_unique<UIPoolObjList>()};
    Engine::Object* instance = entry.second->Spawn(tpl, GetObject());
    if (!instance) return nullptr;
    _insToList[instance] = Handed{instance, entry.second.get()};
    instance->SetActive(true);
    for (auto* hook : instance->GetComponents<IUIPoolBehaviour>()) hook->OnUISpawned();
    return instance;
}

void UIPool::Despawn(Engine::Object* instance, bool destroy) {
    if (!IsSpawned(instance)) return;
    auto it = _insToList.find(instance);
    UIPoolObjList* list = it->second.list;
    _insToList.erase(it);
    list->Despawn(instance, destroy);
    for (auto* hook : instance->GetComponents<IUIPoolBehaviour>()) hook->OnUIDespawn();
    if (destroy) {
        Engine::Object::Destroy(instance);
    } else {
        instance->SetActive(false);
        instance->SetParent(GetObject(), true);
    }
}

void UIPool::Clean(bool destroy) {
    for (auto& [key, entry] : _templateToList) entry.second->Clean(destroy);
    _templateToList.clear();
    _insToList.clear();
}

bool UIPool::IsSpawned(const Engine::Object* instance) const {
    if (!instance) return false;
    auto it = _insToList.find(instance);
    return it != _insToList.end() && it->second.instance.Get() == instance;
}

const UIPoolObjList* UIPool::ListOf(const UITemplate& tpl) const {
    auto it = _templateToList.find(tpl.get());
    return it == _templateToList.end() ? nullptr : it->second.second.get();
}

void UIPool::ForgetDestroyed() {
    std::erase_if(_insToList, [](const auto& entry) { return !entry.second.instance; });
}

}  // namespace LumoUI
