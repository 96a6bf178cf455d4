#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "engine/jni/JavaObject.h"
#include "engine/support/TestJvm.h"
#include "services/client/AndroidPlugin.h"

using namespace ClientTest;
using Engine::JavaObject;
using Engine::JavaValue;
using GameClient::AndroidPlugin;
using GameClient::Client;
using LumoPlugin::Data::Json::JObject;

namespace {

// AndroidPlugin with its statistics recorded.
class RecordedAndroidPlugin : public AndroidPlugin {
public:
    static inline std::shared_ptr<RecordingAnalytics> lastAnalytics;
    RecordedAndroidPlugin() : RecordedAndroidPlugin(std::make_shared<RecordingAnalytics>()) {}
    explicit RecordedAndroidPlugin(std::shared_ptr<RecordingAnalytics> analytics) : AndroidPlugin(analytics) {
        lastAnalytics = std::move(analytics);
    }
};

// The client's native module talks to the stand-in Java side of tests/java/com/tessel.
class AndroidPluginTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        ASSERT_TRUE(TestSupport::StartTestJvm());
        Side("reset");
        GameClient::NativeModule::RegisterType("RecordedAndroidPlugin", [] { return std::make_unique<RecordedAndroidPlugin>(); });
    }
    void TearDown() override {
        RecordedAndroidPlugin::lastAnalytics.reset();
        ClientFixture::TearDown();
    }

    // A static method of the Java side's class.
    static Engine::JavaResult Side(const char* method, const char* signature = "()V", std::vector<JavaValue> args = {}) {
        return JavaObject::CallStatic(AndroidPlugin::JAVA_CLASS, method, signature, args);
    }
    static std::string Text(const char* method) { return Side(method, "()Ljava/lang/String;").String().value_or("(failed)"); }
    static std::vector<std::string> Lines(const char* method) {
        std::vector<std::string> lines;
        std::string text = Text(method);
        for (std::size_t start = 0; start <= text.size() && !text.empty();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    static void Await() { ASSERT_TRUE(Side("awaitAnswers").ok); }

    // A client on the Java side, initialised; the answer is handled at the first frame after it came.
    Client* StartClient(bool* ready) {
        GameClient::NativeModule::InsType() = "RecordedAndroidPlugin";
        Client* client = Client::Create();
        client->Init([ready] { *ready = true; });
        Await();
        return client;
    }
    AndroidPlugin* Plugin() { return static_cast<AndroidPlugin*>(Client::Ins()->Native); }
};

TEST_F(AndroidPluginTest, StartUpShakesHandsAndKeepsTheConfig) {
    Engine::LogCapture log;
    bool ready = false;
    StartClient(&ready);
    EXPECT_FALSE(ready) << "the Java thread's answer waits for the main thread";
    EXPECT_EQ(Lines("calls"), (std::vector<std::string>{"setCallback com.wordgrove.bridge.NativePluginDelegate", "init 1"}));
    Frame();
    ASSERT_TRUE(ready);

    EXPECT_EQ(Plugin()->Config->ToString(), R"({"CanAutoLogin":true,"Channel":"java"})");
    EXPECT_TRUE(Plugin()->CanAutoLogin());
    EXPECT_TRUE(log.Contains("当前PkgType: java"));
    EXPECT_EQ(RecordedAndroidPlugin::lastAnalytics->calls,
              (std::vector<std::string>{"Start td-app-java java-channel", "SetAccount sdk-device"}));
    EXPECT_EQ(Lines("calls"), (std::vector<std::string>{"setCallback com.wordgrove.bridge.NativePluginDelegate", "init 1",
                                                         "getPkgType", "getTdAppID", "getTdChannel"}));
}

TEST_F(AndroidPluginTest, TheDeviceIdIsAskedOnceAndFallsBackToThePlatformsId) {
    bool ready = false;
    StartClient(&ready);
    Frame();
    EXPECT_EQ(Plugin()->UDID(), "java-device-0001");
    Side("setDeviceUDID", "(Ljava/lang/String;)V", {std::string("java-device-0002")});
    EXPECT_EQ(Plugin()->UDID(), "java-device-0001") << "the stored id holds";
    auto calls = Lines("calls");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getDeviceUDID"), 1);

    for (JavaValue none : {JavaValue{}, JavaValue{std::string()}}) {
        Side("setDeviceUDID", "(Ljava/lang/String;)V", {none});
        EXPECT_EQ(Plugin()->GetDeviceUDID(), Engine::Device::DeviceId());
    }
}

TEST_F(AndroidPluginTest, DeviceInfoIsAnObjectWhateverJavaSays) {
    bool ready = false;
    StartClient(&ready);
    struct Case {
        JavaValue answer;
        int members;
        const char* name;
    } cases[] = {
        {std::string("{\"system\": \"Android 14\", \"名前\": \"\u30C6\u30B9\u30C8 \U0001F4F1\"}"), 2, "テスト 📱"},
        {std::string("[1, 2]"), 0, ""},
        {std::string("not json"), 0, ""},
        {JavaValue{}, 0, ""},
    };
    for (const auto& c : cases) {
        Side("setDeviceInfo", "(Ljava/lang/String;)V", {c.answer});
        auto info = Plugin()->GetDeviceInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->Count(), c.members);
        EXPECT_EQ((*info)["名前"]->OptString(), c.name);
    }
}

TEST_F(AndroidPluginTest, CallsReachJavaWithTheirArguments) {
    bool ready = false;
    StartClient(&ready);
    Frame();
    Plugin()->OpenWebView("https://example.com/feedback?appId=反馈&u=\U0001F600");
    Plugin()->OpenReview();
    Plugin()->OpenUserCenter();
    Plugin()->Logout();
    auto calls = Lines("calls");
    calls.erase(calls.begin(), calls.end() - 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"openWebView https://example.com/feedback?appId=反馈&u=\U0001F600",
                                                         "openReview", "openUserCenter", "logout"}));
}

TEST_F(AndroidPluginTest, EventsAndAnswersFromJavaThreadsAreHandledNextFrameInArrivalOrder) {
    bool ready = false;
    StartClient(&ready);
    Frame();

    std::vector<std::string> handled;
    Plugin()->RegisterEvent("Pay.Done", [&](std::shared_ptr<JObject> payload) {
        handled.push_back("Pay.Done " + (payload ? payload->ToString() : "null"));
    });
    Plugin()->RegisterEvent("User.Logout", [&](std::shared_ptr<JObject>) { handled.push_back("User.Logout"); });
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(Plugin()->WrapCB([&handled, i](std::shared_ptr<JObject> payload) {
            handled.push_back(std::to_string(i + 2) + " " + (payload ? (*payload)["n"]->OptString("(none)") : "null"));
        }));
    EXPECT_EQ(ids.front(), 2) << "the start-up took id 1";

    for (std::int32_t id : ids) Side("answer", "(ILjava/lang/String;)V", {id, std::string("{\"n\": \"木 \U0001F333\"}")});
    Side("pushEvent", "(Ljava/lang/String;Ljava/lang/String;)V", {std::string("Pay.Done"), std::string(R"({"sum": 3})")});
    Side("pushEvent", "(Ljava/lang/String;Ljava/lang/String;)V", {std::string("Nobody.Listens"), std::string("{}")});
    Side("pushEvent", "(Ljava/lang/String;Ljava/lang/String;)V", {std::string("Pay.Done"), std::string("not json")});
    Side("answer", "(ILjava/lang/String;)V", {ids.front(), std::string("{}")});  // answered twice
    Plugin()->Logout();
    Await();
    EXPECT_TRUE(handled.empty());
    Frame();

    std::vector<std::string> expected;
    std::vector<std::string> answers = Lines("answers");
    answers.erase(answers.begin());  // the start-up's
    for (const std::string& answer : answers) {
        if (answer == "User.Logout") {
            expected.push_back(answer);
        } else if (answer.starts_with("Pay.Done ")) {
            expected.push_back(answer == R"(Pay.Done {"sum": 3})" ? R"(Pay.Done {"sum":3})" : "Pay.Done null");
        } else if (!answer.starts_with("Nobody.Listens") &&
                   std::none_of(expected.begin(), expected.end(), [&](auto& s) { return s.starts_with(answer + " "); })) {
            expected.push_back(answer + " 木 \U0001F333");
        }
    }
    EXPECT_EQ(handled, expected);
    EXPECT_EQ(handled.size(), 15u);
}

TEST_F(AndroidPluginTest, LoginIsAnsweredThroughItsCallback) {
    bool ready = false;
    StartClient(&ready);
    Frame();
    std::vector<std::string> answers;
    Plugin()->Login(true, [&](std::shared_ptr<JObject> payload) { answers.push_back(payload ? payload->ToString() : "null"); });
    Await();
    Frame();
    EXPECT_EQ(answers, std::vector<std::string>{R"({"Status":true,"Visitor":true,"UID":"java-device-0001"})"});
    EXPECT_EQ(Lines("calls").back(), "login true 2");
}

TEST_F(AndroidPluginTest, AJavaExceptionIsLoggedAndBecomesTheFailureAnswer) {
    Side("throwFrom", "(Ljava/lang/String;)V", {std::string("init")});
    Engine::LogCapture log;
    bool ready = false;
    StartClient(&ready);
    Frame();
    EXPECT_TRUE(ready) << "start-up goes on with an empty configuration";
    EXPECT_EQ(Plugin()->Config->ToString(), "{}");
    EXPECT_TRUE(log.Contains("[Java] com.tessel.NativePluginBase.init(I)V threw java.lang.IllegalStateException: init refused"))
        << log.Text();

    struct Case {
        const char* method;
        std::function<std::string()> call;
        std::string result;
    } cases[] = {
        {"getDeviceInfo", [&] { return Plugin()->GetDeviceInfo()->ToString(); }, "{}"},
        {"getDeviceUDID", [&] { return Plugin()->GetDeviceUDID(); }, Engine::Device::DeviceId()},
        {"getPkgType", [&] { return Plugin()->PkgType(); }, ""},
        {"login",
         [&] {
             std::string answer = "none";
             Plugin()->Login(false, [&](std::shared_ptr<JObject> payload) { answer = payload ? payload->ToString() : "null"; });
             Frame();
             return answer;
         },
         "null"},
    };
    for (const auto& c : cases) {
        Side("throwFrom", "(Ljava/lang/String;)V", {std::string(c.method)});
        EXPECT_EQ(c.call(), c.result) << c.method;
    }
}

TEST_F(AndroidPluginTest, WithoutASingletonTheGameGoesOnWithoutTheService) {
    Side("setNullSingleton", "(Z)V", {true});
    Engine::LogCapture log;
    bool ready = false;
    StartClient(&ready);
    Frame();
    EXPECT_TRUE(ready);
    EXPECT_EQ(Plugin()->Config->ToString(), "{}");
    EXPECT_EQ(Plugin()->UDID(), Engine::Device::DeviceId());
    EXPECT_EQ(Plugin()->GetDeviceInfo()->ToString(), "{}");
    Plugin()->OpenReview();
    EXPECT_EQ(Text("calls"), "") << "nothing reached Java";

    std::string text = log.Text();
    const std::string line = "[AndroidPlugin] com.tessel.NativePluginBase ins is null";
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find(line), text.rfind(line)) << "logged once";
}

}  // namespace
