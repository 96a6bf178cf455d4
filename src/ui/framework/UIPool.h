#pragma once

#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "ui/framework/UIPoolObjList.h"

namespace LumoUI {

// Instances templates and parks returned instances under its own object for reuse.
// The pool owns every instance it made; only it destroys them.
class UIPool : public Engine::Component {
public:
    // Active, under this object (a reused instance stays where it was parked),
    // its pool hooks told. Null for a missing template.
    Engine::Object* Spawn(const UITemplate& tpl);
    // Ignored for none and for instances this pool did not hand out.
    void Despawn(Engine::Object* instance, bool destroy);
    void Clean(bool destroy);

    // Whether the instance is handed out by this pool now.
    bool IsSpawned(const Engine::Object* instance) const;
    // The list of a template, or null if it was never spawned.
    const UIPoolObjList* ListOf(const UITemplate& tpl) const;

private:
    struct Handed {
        Engine::Ref<Engine::Object> instance;  // guards against a reused address
        UIPoolObjList* list = nullptr;
    };

    // Drops entries whose instance was destroyed from outside.
    void ForgetDestroyed();

    std::map<const Engine::Template*, std::pair<UITemplate, std::unique_ptr<UIPoolObjList>>> _templateToList;
    std::map<const Engine::Object*, Handed> _insToList;
};

}  // namespace LumoUI
