#include "ui/framework/UIPoolObjList.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/templates/Templates.h"

namespace LumoUI {

namespace {

bool Alive(const Engine::Ref<Engine::Object>& ref) {
    return ref && !ref->IsDestroying();
}

std::string TemplateName(const UITemplate& tpl) {
    if (!tpl) return "null";
    auto slash = tpl->path.find_last_of('/');
    return slash == std::string::npos ? tpl->path : tpl->path.substr(slash + 1);
}

}  // namespace

Engine::Object* UIPoolObjList::Spawn(const UITemplate& tpl, Engine::Object* parent) {
    Engine::Object* instance = nullptr;
    while (!instance && !_despawned.empty()) {
        Engine::Ref<Engine::Object> parked = _despawned.front();
        _despawned.pop_front();
        if (Alive(parked))
            instance = parked.Get();
        else
            Engine::Log::Error("生成物体:" + TemplateName(tpl) +
                               "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
    }
    if (!instance) {
        if (!tpl) return nullptr;
        instance = Engine::Templates::Instantiate(*tpl, parent);
        if (!instance) return nullptr;
    }
    // Instances destroyed from outside while handed out would otherwise stay listed.
    std::erase_if(_spawned, [](const Engine::Ref<Engine::Object>& ref) { return !Alive(ref); });
    _spawned.emplace_back(instance);
    return instance;
}

bool UIPoolObjList::Despawn(Engine::Object* instance, bool destroy) {
    auto it =
        std::find_if(_spawned.begin(), _spawned.end(),
                     [instance](const Engine::Ref<Engine::Object>& ref) { return ref.Get() == instance; });
    if (it == _spawned.end()) return false;
    _spawned.erase(it);
    if (!destroy) _despawned.emplace_back(instance);
    return true;
}

void UIPoolObjList::Clean(bool destroy) {
    if (destroy) {
        for (auto& ref : _spawned) Engine::Object::Destroy(ref.Get());
        for (auto& ref : _despawned) Engine::Object::Destroy(ref.Get());
    }
    _spawned.clear();
    _despawned.clear();
}

}  // namespace LumoUI
