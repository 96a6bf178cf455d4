#pragma once

#include "engine/core/Object.h"

namespace Engine {

class Fields;

// Behaviour attached to an object. Hooks run in this order: Awake when the
// object is first active, OnEnable each time it becomes active and enabled,
// Start before its first Update, Update once a frame, OnDisable, and OnDestroy
// when it goes (only for components that were awoken).
class Component : public Trackable {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* GetObject() const { return _object; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && _object && _object->ActiveInHierarchy(); }

    template <class T>
    T* GetComponent() const { return _object->GetComponent<T>(); }

    // Template-set fields, bound by name when an instance is made from a template.
    virtual void Bind(Fields&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class World;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();

    Object* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroying = false;
    bool _destroyed = false;
};

}  // namespace Engine
