#include "services/client/ClientEvent.h"

#include <atomic>

#include "engine/core/Log.h"
#include "services/client/Client.h"
#include "services/client/EventModule.h"

namespace GameClient {

namespace {
EventModule* Bus() {
    if (Client::Ins() && Client::Ins()->Event) return Client::Ins()->Event;
    Engine::Log::Warning("[ClientEvent] no client event module yet");
    return nullptr;
}
}  // namespace

// Event keys may be made before any run, and a key must name one event in the whole process.
ClientEvent::ClientEvent() : ID([] {
    static std::atomic<int> last{0};
    return ++last;
}()) {}

int ClientEvent::Register(EventListener listener) const {
    auto* bus = Bus();
    return bus ? bus->Register(*this, std::move(listener)) : 0;
}

void ClientEvent::Remove(int listenerId) const {
    if (auto* bus = Bus()) bus->Remove(*this, listenerId);
}

void ClientEvent::RemoveAll() const {
    if (auto* bus = Bus()) bus->RemoveAll(*this);
}

void ClientEvent::Trigger(const EventArgs& args) const {
    if (auto* bus = Bus()) bus->Trigger(*this, args);
}

}  // namespace GameClient
