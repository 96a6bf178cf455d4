#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ClientFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "infra/security/PrefsAES.h"
#include "services/client/Defines.h"
#include "services/client/LumoGameConfig.h"

using namespace ClientTest;
using GameClient::BaseNativePlugin;
using GameClient::Client;
using LumoPlugin::Data::Json::JObject;

namespace {

class NativePluginTest : public ClientFixture {
protected:
    TestPlugin* Plugin() { return static_cast<TestPlugin*>(Client::Ins()->Native); }
};

TEST_F(NativePluginTest, CallbackIdsCountUpAndEachAnswerIsTakenOnce) {
    TestPlugin plugin;
    std::vector<std::string> answers;
    auto record = [&](const std::string& name) {
        return [&answers, name](std::shared_ptr<JObject> payload) {
            answers.push_back(name + (payload ? " " + payload->ToString() : " null"));
        };
    };
    EXPECT_EQ(plugin.WrapCB(record("one")), 1);
    EXPECT_EQ(plugin.WrapCB(record("two")), 2);
    EXPECT_EQ(plugin.WrapCB(record("three")), 3);

    plugin.OnCallback(1, R"({"ok":true})");
    plugin.OnCallback(1, R"({"ok":false})");  // already answered
    plugin.OnCallback(2, "not json");
    plugin.OnCallback(9, "{}");  // never handed out
    EXPECT_EQ(answers, (std::vector<std::string>{R"(one {"ok":true})", "two null"}));
    EXPECT_EQ(plugin.cbList.size(), 1u) << "an unanswered callback stays registered";
    EXPECT_EQ(plugin.WrapCB(record("four")), 4);
}

TEST_F(NativePluginTest, PushedEventsReachTheirHandlersUntilRemoved) {
    TestPlugin plugin;
    int pushes = 0;
    std::shared_ptr<JObject> last;
    int id = plugin.RegisterEvent("Pay.Done", [&](std::shared_ptr<JObject> payload) {
        ++pushes;
        last = payload;
    });
    plugin.OnEvent("Nobody.Listens", "{}");
    plugin.OnEvent("Pay.Done", R"({"n":1})");
    plugin.OnEvent("Pay.Done", "[1]");
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(last, nullptr) << "a payload that is no object arrives as null";
    plugin.RemoveEvent("Pay.Done", id);
    plugin.OnEvent("Pay.Done", "{}");
    EXPECT_EQ(pushes, 2);
}

TEST_F(NativePluginTest, DeviceThreadCallsAreHandledOnTheNextFrameInOrder) {
    StartedClient();
    std::vector<std::string> order;
    int a = Plugin()->WrapCB([&](auto) { order.push_back("callback"); });
    Plugin()->RegisterEvent("Push", [&](auto) { order.push_back("event"); });
    std::thread device([a] {
        BaseNativePlugin::PostCallback(a, "{}");
        BaseNativePlugin::PostEvent("Push", "{}");
    });
    device.join();
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "event"}));
}

TEST_F(NativePluginTest, CallsForAClientThatIsGoneAreDropped) {
    StartedClient();
    int calls = 0;
    int id = Plugin()->WrapCB([&](auto) { ++calls; });
    Client::Ins()->Destroy();
    Frame();
    EXPECT_EQ(Client::Ins(), nullptr);
    BaseNativePlugin::PostCallback(id, "{}");
    BaseNativePlugin::PostEvent("User.Logout", "{}");
    EXPECT_NO_FATAL_FAILURE(Frame());
    EXPECT_EQ(calls, 0);
}

TEST_F(NativePluginTest, StartUpTakesTheConfigAndStartsAnalyticsAdsAndTheSession) {
    std::vector<std::string> calls;
    auto& services = Game::GameServices::Ins();
    services.InitAds = [&] { calls.push_back("ads"); };
    std::shared_ptr<GameClient::LumoGameConfig> session;
    services.StartSession = [&](auto config) {
        session = config;
        calls.push_back("session");
    };
    services.SetAccount = [&](const std::string& uid, const std::string& name) {
        calls.push_back("account " + uid + " " + name);
    };
    Engine::LogCapture log;
    StartedClient();

    EXPECT_EQ(calls, (std::vector<std::string>{"ads", "session", "account device-1 none"}));
    EXPECT_EQ(Analytics().calls, (std::vector<std::string>{"Start wordgrove-desktop desktop", "SetAccount sdk-device"}));
    EXPECT_TRUE(log.Contains("当前PkgType: desktop"));
    EXPECT_FALSE(Plugin()->CanAutoLogin());
    EXPECT_TRUE(Plugin()->evtList.contains("User.Logout"));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->AppID(), APP_ID);
    EXPECT_EQ(session->UDID(), "device-1");
    EXPECT_EQ(session->PkgType(), "desktop");
}

TEST_F(NativePluginTest, AnyStartUpAnswerLetsStartUpGoOn) {
    struct Case {
        const char* answer;
        const char* config;
        bool autoLogin;
    } cases[] = {
        {R"({"Config": {"CanAutoLogin": true, "x": 1}})", R"({"CanAutoLogin":true,"x":1})", true},
        {R"({"Config": "CanAutoLogin"})", "{}", false},
        {R"({"Other": 1})", "{}", false},
        {"[1, 2]", "{}", false},
        {"not json", "{}", false},
    };
    for (auto [answer, config, autoLogin] : cases) {
        TestPlugin::initAnswer = answer;
        StartedClient();  // expects the client's callback
        EXPECT_EQ(Plugin()->Config->ToString(), config) << answer;
        EXPECT_EQ(Plugin()->CanAutoLogin(), autoLogin) << answer;
        Client::Ins()->Destroy();
        Frame();
    }
}

TEST_F(NativePluginTest, TheDeviceIdIsAskedOnceAndKeptEncrypted) {
    StartedClient();
    int askedAtStart = TestPlugin::deviceIdAsked;  // the account report asks the device itself
    EXPECT_EQ(Plugin()->UDID(), "device-1");
    TestPlugin::deviceId = "device-2";
    EXPECT_EQ(Plugin()->UDID(), "device-1");
    EXPECT_EQ(TestPlugin::deviceIdAsked, askedAtStart + 1);

    using LumoPlugin::Security::PrefsAES;
    EXPECT_EQ(PrefsAES::GetString("UDID"), "device-1");
    std::string raw = Engine::PlayerPrefs::GetString(PrefsAES::StoreKey("UDID"));
    EXPECT_FALSE(raw.empty());
    EXPECT_EQ(raw.find("device-1"), std::string::npos) << "stored in clear";

    Plugin()->SetUDID("chosen");
    EXPECT_EQ(Plugin()->UDID(), "chosen");
}

TEST_F(NativePluginTest, PackageVersionIsVersionCodeDotPatch) {
    StartedClient();
    GameClient::LumoGameConfig config;
    struct Case {
        int versionCode;
        int patch;  // -1: no hot update in the build
        const char* text;
    } cases[] = {{12, -1, "12.0"}, {12, 0, "12.0"}, {12, 3, "12.3"}, {0, -1, "0.0"}};
    for (auto [versionCode, patch, text] : cases) {
        Client::Ins()->Config.VersionCode = versionCode;
        auto& patchVersion = Game::GameServices::Ins().PatchVersionCode;
        patchVersion = {};
        if (patch >= 0) patchVersion = [p = patch] { return p; };
        EXPECT_EQ(config.PkgVersion(), text) << versionCode << " " << patch;
    }
}

TEST_F(NativePluginTest, TheAppIdIsASettingAndAMalformedOneIsRefused) {
    struct Case {
        const char* settings;
        const char* id;
    } cases[] = {
        {R"({"LUMO_GAME_CENTER_APPID": "0123456789ABCDEF0123456789ABCDEF"})", APP_ID},
        {R"({"LUMO_GAME_CENTER_APPID": "0123456789abcdef0123456789abcdef"})", ""},
        {R"({"LUMO_GAME_CENTER_APPID": "0123456789ABCDEF"})", ""},
        {R"({"LUMO_GAME_CENTER_APPID": 12})", ""},
        {R"({})", ""},
        {"not json", ""},
    };
    for (auto [settings, id] : cases) {
        WriteResource("Defines.json", settings);
        EXPECT_EQ(GameClient::Defines::LUMO_GAME_CENTER_APPID(), id) << settings;
    }
}

TEST_F(NativePluginTest, TheDesktopOpensPagesInTheBrowserAndDescribesTheDevice) {
    StartedClient();
    Engine::Device::SetScreenSize(720, 1280);
    Plugin()->OpenWebView("https://example.com/feedback?appId=1");
    Plugin()->OpenReview();
    Plugin()->OpenWebView("file:///etc/passwd");  // refused by the device
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/feedback?appId=1", "https://example.com/review"}));

    auto info = Plugin()->GetDeviceInfo();
    EXPECT_FALSE((*info)["system"]->OptString().empty());
    EXPECT_EQ((*info)["screen"]->OptString(), "720x1280");
    EXPECT_FALSE((*info)["language"]->OptString().empty());
}

TEST_F(NativePluginTest, DesktopLoginAnswersAsAVisitorAndLogoutPushesItsEvent) {
    StartedClient();
    std::shared_ptr<JObject> answer;
    Plugin()->Login(true, [&](auto payload) { answer = payload; });
    int logouts = 0;
    Plugin()->RegisterEvent("User.Logout", [&](auto) { ++logouts; });
    Plugin()->Logout();
    Frame();
    ASSERT_TRUE(answer);
    EXPECT_TRUE((*answer)["Status"]->OptBool(false));
    EXPECT_EQ((*answer)["UID"]->OptString(), "device-1");
    EXPECT_EQ(logouts, 1);
}

}  // namespace
