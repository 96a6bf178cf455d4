#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "services/GameServices.h"
#include "services/ServicesFixture.h"
#include "services/client/Analytics.h"
#include "services/client/Client.h"
#include "services/client/DesktopNativePlugin.h"
#include "services/client/NativeModule.h"

namespace ClientTest {

inline constexpr const char* APP_ID = "0123456789ABCDEF0123456789ABCDEF";

struct RecordedEvent {
    std::string id;
    std::optional<GameClient::EventParams> params;
};

// Keeps what the native module hands to the analytics SDK.
class RecordingAnalytics : public GameClient::Analytics {
public:
    std::vector<std::string> calls;
    std::vector<RecordedEvent> events;

    void Start(const std::string& appId, const std::string& channel) override {
        calls.push_back("Start " + appId + " " + channel);
    }
    std::string DeviceId() override { return "sdk-device"; }
    void SetAccount(const std::string& accountId) override { calls.push_back("SetAccount " + accountId); }
    void OnEvent(const std::string& id, const std::optional<GameClient::EventParams>& params) override {
        events.push_back({id, params});
    }
};

// The desktop plug-in with a device id the test chooses and its analytics recorded.
class TestPlugin : public GameClient::DesktopNativePlugin {
public:
    static inline std::shared_ptr<RecordingAnalytics> lastAnalytics;
    static inline std::string deviceId = "device-1";
    static inline int deviceIdAsked = 0;
    // What the device side answers to "init"; empty: the desktop's own answer.
    static inline std::string initAnswer;

    TestPlugin() : TestPlugin(std::make_shared<RecordingAnalytics>()) {}
    explicit TestPlugin(std::shared_ptr<RecordingAnalytics> analytics) : DesktopNativePlugin(analytics) {
        lastAnalytics = std::move(analytics);
    }
    void Init(std::function<void()> cb) override {
        if (initAnswer.empty()) return DesktopNativePlugin::Init(std::move(cb));
        std::int32_t id = WrapCB([this, cb = std::move(cb)](auto payload) { OnStartupAnswer(payload, cb); });
        PostCallback(id, initAnswer);
    }
    std::string GetDeviceUDID() override {
        ++deviceIdAsked;
        return deviceId;
    }
};

// A services world with the key assets, an app id setting, and urls opened by the
// device recorded. The client, if one was made, goes with the world.
class ClientFixture : public ServicesFixture {
protected:
    void SetUp() override {
        std::string shipped = Engine::Paths::ResourcesPath();
        ServicesFixture::SetUp();
        namespace fs = std::filesystem;
        for (const char* key : {"AESKey.json", "DESKey.json"})
            fs::copy_file(shipped + "/" + key, resources.Path() + "/" + key, fs::copy_options::overwrite_existing);
        WriteResource("Defines.json", std::string(R"({"LUMO_GAME_CENTER_APPID": ")") + APP_ID +
                                          R"(", "StoreReviewUrl": "https://example.com/review"})");
        Game::GameServices::Reset();
        GameClient::NativeModule::RegisterType("TestPlugin", [] { return std::make_unique<TestPlugin>(); });
        _insType = GameClient::NativeModule::InsType();
        TestPlugin::deviceId = "device-1";
        TestPlugin::deviceIdAsked = 0;
        TestPlugin::initAnswer.clear();
        Engine::Device::Reset();
        Engine::Device::SetOpenUrlHook([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        GameClient::NativeModule::InsType() = _insType;
        Game::GameServices::Reset();
        GameClient::Client::ClearKeptOnRestart();
        Engine::Device::Reset();
        TestPlugin::lastAnalytics.reset();
    }

    void WriteResource(const std::string& name, const std::string& text) const {
        std::ofstream(resources.Path() + "/" + name, std::ios::binary) << text;
        Engine::Resources::ClearCache();
    }
    void WriteStreaming(const std::string& name, const std::string& text) const {
        std::ofstream(streaming.Path() + "/" + name, std::ios::binary) << text;
        Engine::Resources::ClearCache();
    }

    // A client whose native module is a TestPlugin, started and answered.
    GameClient::Client* StartedClient() {
        GameClient::NativeModule::InsType() = "TestPlugin";
        auto* client = GameClient::Client::Create();
        bool ready = false;
        client->Init([&] { ready = true; });
        Frames(2);
        EXPECT_TRUE(ready);
        return client;
    }
    RecordingAnalytics& Analytics() const { return *TestPlugin::lastAnalytics; }

    std::vector<std::string> opened;

private:
    std::string _insType;
};

}  // namespace ClientTest
