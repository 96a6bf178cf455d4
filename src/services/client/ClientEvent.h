#pragma once

#include <any>
#include <functional>
#include <vector>

namespace GameClient {

class ClientEvent;
using EventArgs = std::vector<std::any>;
using EventListener = std::function<void(const ClientEvent&, const EventArgs&)>;

// An event key of the client's event bus; each instance is a new event.
class ClientEvent {
public:
    const int ID;

    ClientEvent();

    // These go to the live client's event module; without one they log and do nothing.
    // Register returns an id for Remove.
    int Register(EventListener listener) const;
    void Remove(int listenerId) const;
    void RemoveAll() const;
    void Trigger(const EventArgs& args = {}) const;
};

}  // namespace GameClient
