#include "services/client/EventModule.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace GameClient {

void EventModule::Init(std::function<void()> cb) {
    if (cb) cb();
}

int EventModule::Register(const ClientEvent& evt, EventListener listener) {
    int id = evt.ID;
    return _listeners[id].AddListener([id, listener = std::move(listener)](const ClientEvent& e, const EventArgs& args) {
        try {
            if (listener) listener(e, args);
        } catch (const std::exception& ex) {
            Engine::Log::Error("[EventModule] listener of event " + std::to_string(id) + " failed: " + ex.what());
        } catch (...) {
            Engine::Log::Error("[EventModule] listener of event " + std::to_string(id) + " failed");
        }
    });
}

void EventModule::Remove(const ClientEvent& evt, int listenerId) {
    if (auto it = _listeners.find(evt.ID); it != _listeners.end()) it->second.RemoveListener(listenerId);
}

void EventModule::RemoveAll(const ClientEvent& evt) { _listeners.erase(evt.ID); }

void EventModule::RemoveAll() { _listeners.clear(); }

void EventModule::Trigger(const ClientEvent& evt, const EventArgs& args) {
    auto it = _listeners.find(evt.ID);
    if (it == _listeners.end()) return;
    auto listeners = it->second;  // a listener may remove the event while it runs
    listeners.Invoke(evt, args);
}

size_t EventModule::ListenerCount(const ClientEvent& evt) const {
    auto it = _listeners.find(evt.ID);
    return it == _listeners.end() ? 0 : it->second.Count();
}

}  // namespace GameClient
