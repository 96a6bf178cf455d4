#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "engine/core/Context.h"
#include "services/client/ClientEvent.h"
#include "services/client/EventModule.h"

using GameClient::ClientEvent;
using GameClient::EventArgs;
using GameClient::EventModule;

namespace {

TEST(EventModule, ListenersRunInOrderPerEventAndCanBeRemoved) {
    EventModule bus;
    ClientEvent opened, closed;
    std::vector<std::string> seen;
    int first = bus.Register(opened, [&](const ClientEvent&, const EventArgs& a) {
        seen.push_back("first " + std::any_cast<std::string>(a.at(0)));
    });
    bus.Register(opened, [&](const ClientEvent& e, const EventArgs&) { seen.push_back(e.ID == opened.ID ? "second" : "?"); });
    bus.Register(closed, [&](const ClientEvent&, const EventArgs&) { seen.push_back("closed"); });

    bus.Trigger(opened, {std::string("a")});
    EXPECT_EQ(seen, (std::vector<std::string>{"first a", "second"}));

    seen.clear();
    bus.Remove(opened, first);
    bus.Trigger(opened, {std::string("b")});
    bus.Trigger(closed, {});
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "closed"}));

    bus.RemoveAll(opened);
    EXPECT_EQ(bus.ListenerCount(opened), 0u);
    EXPECT_EQ(bus.ListenerCount(closed), 1u);
    bus.RemoveAll();
    seen.clear();
    bus.Trigger(opened, {});
    bus.Trigger(closed, {});
    EXPECT_TRUE(seen.empty());
}

TEST(EventModule, EveryEventKeyIsNew) {
    ClientEvent a, b;
    EXPECT_EQ(b.ID, a.ID + 1);
    // A key made in another run is still another event.
    int inFirstRun = 0;
    {
        Engine::Context run;
        inFirstRun = ClientEvent().ID;
    }
    Engine::Context next;
    EXPECT_GT(ClientEvent().ID, inFirstRun);
}

TEST(EventModule, AFailingListenerIsLoggedAndTheOthersStillRun) {
    EventModule bus;
    ClientEvent evt;
    int after = 0;
    bus.Register(evt, [](const ClientEvent&, const EventArgs&) { throw std::runtime_error("boom"); });
    bus.Register(evt, [](const ClientEvent&, const EventArgs& a) { (void)std::any_cast<int>(a.at(0)); });  // wrong type
    bus.Register(evt, [&](const ClientEvent&, const EventArgs&) { ++after; });
    Engine::Log::SetQuiet(true);
    Engine::LogCapture log;
    EXPECT_NO_THROW(bus.Trigger(evt, {std::string("not an int")}));
    Engine::Log::SetQuiet(false);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("failed: boom"));
}

TEST(EventModule, AListenerMayRemoveItsEventWhileItRuns) {
    EventModule bus;
    ClientEvent evt;
    int calls = 0;
    bus.Register(evt, [&](const ClientEvent& e, const EventArgs&) {
        ++calls;
        bus.RemoveAll(e);
    });
    bus.Register(evt, [&](const ClientEvent&, const EventArgs&) { ++calls; });
    bus.Trigger(evt, {});
    bus.Trigger(evt, {});
    EXPECT_EQ(calls, 2);
}

class ClientEventTest : public ClientTest::ClientFixture {};

TEST_F(ClientEventTest, GoesToTheLiveClientsEventModule) {
    ClientEvent evt;
    Engine::LogCapture log;
    evt.Trigger();  // no client yet: logged, nothing else
    EXPECT_TRUE(log.Contains("no client event module"));

    StartedClient();
    int value = 0;
    int id = evt.Register([&](const ClientEvent&, const EventArgs& a) { value += std::any_cast<int>(a.at(0)); });
    evt.Trigger({5});
    evt.Remove(id);
    evt.Trigger({7});
    EXPECT_EQ(value, 5);
}

}  // namespace
