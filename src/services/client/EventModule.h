#pragma once

#include <map>

#include "engine/ui/CallbackList.h"
#include "services/client/BaseModule.h"
#include "services/client/ClientEvent.h"

namespace GameClient {

// A small typed event bus: listeners by event id, called in the order they registered.
class EventModule : public BaseModule {
public:
    void Init(std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override {}

    // Returns an id for Remove.
    int Register(const ClientEvent& evt, EventListener listener);
    void Remove(const ClientEvent& evt, int listenerId);
    void RemoveAll(const ClientEvent& evt);
    void RemoveAll();
    // A listener's error is logged and the other listeners still run.
    void Trigger(const ClientEvent& evt, const EventArgs& args);
    size_t ListenerCount(const ClientEvent& evt) const;

private:
    std::map<int, Engine::CallbackList<const ClientEvent&, const EventArgs&>> _listeners;
};

}  // namespace GameClient
