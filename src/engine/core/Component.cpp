#include "engine/core/Component.h"

namespace Engine {

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_object || !_object->ActiveInHierarchy() || _destroying) return;
    if (enabled) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (_awoken || _destroying) return;
    _awoken = true;
    Awake();
}

void Component::RunEnable() {
    if (_enableCalled || !_enabled || _destroying || !_awoken) return;
    _enableCalled = true;
    OnEnable();
}

void Component::RunDisable() {
    if (!_enableCalled) return;
    _enableCalled = false;
    OnDisable();
}

void Component::RunStart() {
    if (_started) return;
    _started = true;
    Start();
}

void Component::RunDestroy() {
    if (_destroyed) return;
    _destroyed = true;
    RunDisable();
    if (_awoken) OnDestroy();
}

}  // namespace Engine
