#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "engine/core/Object.h"
#include "services/client/EventModule.h"

using namespace ClientTest;
using GameClient::BaseModule;
using GameClient::Client;

namespace {

// A module that writes its start-up, readiness and end into a shared journal.
class JournalModule : public BaseModule {
public:
    JournalModule(std::string name, std::vector<std::string>& journal, bool answers = true)
        : _name(std::move(name)), _journal(journal), _answers(answers) {}
    void Init(std::function<void()> cb) override {
        _journal.push_back("init " + _name);
        pending = std::move(cb);
        if (_answers) pending();
    }
    void Ready() override { _journal.push_back("ready " + _name); }
    void Destroy() override { _journal.push_back("destroy " + _name); }

    std::function<void()> pending;

private:
    std::string _name;
    std::vector<std::string>& _journal;
    bool _answers;
};

class ClientTest : public ClientFixture {
protected:
    // Outlives the client, which the fixture's world destroys after the test body.
    std::vector<std::string> journal;
};

TEST_F(ClientTest, ModulesStartOneAfterAnotherThenAllAreReady) {
    auto* client = Client::Create();
    client->AddModule<JournalModule>("a", journal);
    auto* slow = client->AddModule<JournalModule>("b", journal, false);
    client->AddModule<JournalModule>("c", journal);
    client->Init([&] { journal.push_back("done"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"init a", "init b"}));

    slow->pending();
    slow->pending();  // a second answer must not start the rest again
    EXPECT_EQ(journal, (std::vector<std::string>{"init a", "init b", "init c", "ready a", "ready b", "ready c", "done"}));

    journal.clear();
    client->Destroy();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy a", "destroy b", "destroy c"}));
    EXPECT_EQ(Client::Ins(), nullptr);
}

TEST_F(ClientTest, AModuleThatNeverAnswersStopsTheChain) {
    auto* client = Client::Create();
    client->AddModule<JournalModule>("silent", journal, false);
    client->AddModule<JournalModule>("next", journal);
    bool done = false;
    client->Init([&] { done = true; });
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"init silent"}));
    EXPECT_FALSE(done);
}

TEST_F(ClientTest, TheEventModuleComesFirstAndReadyWaitsForTheNativeAnswer) {
    GameClient::NativeModule::InsType() = "TestPlugin";
    auto* client = Client::Create();
    Engine::LogCapture log;
    bool done = false;
    client->Init([&] { done = true; });
    ASSERT_EQ(client->modList.size(), 2u);
    EXPECT_EQ(client->modList[0], client->Event);
    EXPECT_EQ(client->modList[1], client->Native);
    EXPECT_NE(dynamic_cast<TestPlugin*>(client->Native), nullptr);
    EXPECT_TRUE(log.Contains("客户端开始初始化"));
    EXPECT_FALSE(done) << "the native side answers its start-up on a later frame";
    EXPECT_FALSE(log.Contains("客户端初始化结束"));

    Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains("客户端初始化结束"));
    EXPECT_EQ(client->Native->Config->ToString(), R"({"CanAutoLogin":false})");
}

TEST_F(ClientTest, AnUnknownNativeTypeFallsBackToTheDesktopOne) {
    GameClient::NativeModule::InsType() = "NoSuchPlugin";
    Engine::LogCapture log;
    auto* client = Client::Create();
    client->AddModules();
    EXPECT_NE(dynamic_cast<GameClient::DesktopNativePlugin*>(client->Native), nullptr);
    EXPECT_TRUE(log.Contains("unknown native module type NoSuchPlugin"));
}

TEST_F(ClientTest, RestartTearsEverythingDownButKeptRootsAndLoadsMenu) {
    std::vector<std::string> loaded;
    World().SetSceneLoader([&](Engine::World&, const std::string& name) {
        loaded.push_back(name);
        Engine::Object::Create("MenuRoot");
    });
    Engine::Object::Create("SceneA");
    Engine::Object::Create("SceneB");
    auto* kept = Engine::Object::Create("GameServicesRoot");
    World().DontDestroyOnLoad(kept);
    auto* other = Engine::Object::Create("OtherPersistent");
    World().DontDestroyOnLoad(other);
    Client::KeepOnRestart("GameServicesRoot");
    StartedClient();

    Engine::LogCapture log;
    Client::Ins()->RestartGame();
    Frame();

    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(Client::Ins(), nullptr);
    std::vector<std::string> roots;
    for (size_t i = 0; i < World().RootCount(); ++i) roots.push_back(World().GetRoot(i)->Name());
    EXPECT_EQ(roots, (std::vector<std::string>{"GameServicesRoot", "MenuRoot"}));
    for (const char* name : {"SceneA", "SceneB", "OtherPersistent", "Client"})
        EXPECT_TRUE(log.Contains(std::string("RestartGame destroys ") + name)) << name;
}

}  // namespace
