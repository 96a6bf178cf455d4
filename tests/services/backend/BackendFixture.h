#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/ServicesFixture.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/support/TestHttpServer.h"
#include "engine/time/Clock.h"
#include "json/JArray.h"
#include "json/JObject.h"
#include "services/backend/HttpManager.h"
#include "services/backend/LumoGameCenter.h"
#include "services/client/LumoGameConfig.h"

namespace BackendTest {

using LumoPlugin::LumoGameCenter;
using LumoPlugin::Data::Json::JArray;
using LumoPlugin::Data::Json::JObject;

inline constexpr std::int64_t START_MS = 1767225600000;  // 2026-01-01 00:00:00 UTC

// The app as the backend sees it, without a client behind it.
class FakeConfig : public GameClient::LumoGameConfig {
public:
    std::string AppID() const override { return "51B92A02C99C265B79FA29B3FF25F007"; }
    std::string UDID() const override { return udid; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "1.0"; }
    std::shared_ptr<JObject> DeviceInfo() const override {
        auto info = std::make_shared<JObject>();
        info->Add("system", "Linux");
        return info;
    }
    std::string udid = "device-1";
};

using TestSupport::FormField;

// The "P" of every request the fake backend saw for an action.
inline std::vector<std::shared_ptr<JObject>> Sent(const TestSupport::TestHttpServer& server, const std::string& action) {
    std::vector<std::shared_ptr<JObject>> sent;
    for (const auto& request : server.Requests())
        if (FormField(request.body, "A") == action) sent.push_back(JObject::OptParse(FormField(request.body, "P")));
    return sent;
}

// The services world with a fake wall clock, the backend client forgotten before and after.
class BackendFixture : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Engine::Device::Reset();
        Engine::Clock::UseFake(START_MS);
        LumoGameCenter::Reset();
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        Engine::WebRequests::AbortAll();
        Engine::WebRequests::Pump();
        LumoGameCenter::Reset();
        Engine::Clock::UseSystem();
        Engine::Device::Reset();
    }

    // One frame of the app: transfers moved on, then the world.
    void Tick() {
        Engine::WebRequests::Pump();
        Frame();
    }
    // Frames (with a breath of real time for the loopback) until `done`, at most `seconds` of frame time.
    bool TickUntil(const std::function<bool()>& done, float seconds = 120) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            Tick();
            if (Engine::WebRequests::ActiveCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void TickSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Tick();
    }

    void Start(const std::string& baseUrl) {
        if (!baseUrl.empty()) LumoGameCenter::SetBaseUrl(baseUrl);
        LumoGameCenter::Init(config);
        LumoGameCenter::SetAccount(config->udid, "none");
    }
    // What a killed process leaves: the store only.
    static void Kill() { LumoGameCenter::Reset(); }

    static bool Idle() { return !LumoGameCenter::sendingList() && LumoGameCenter::logList().empty(); }
    static std::shared_ptr<JArray> StoredQueue() {
        return JArray::OptParse(Engine::PlayerPrefs::GetString(LumoGameCenter::PREF_SE_LOG), nullptr);
    }
    static std::vector<std::string> Types(const std::vector<std::shared_ptr<JObject>>& records) {
        std::vector<std::string> types;
        for (const auto& r : records) types.push_back((*r)["type"]->OptString("?"));
        return types;
    }
    static std::vector<std::string> Types(const std::shared_ptr<LumoPlugin::Data::Json::JToken>& array) {
        std::vector<std::string> types;
        for (int i = 0; array && i < array->Count(); ++i) types.push_back((*(*array)[i])["type"]->OptString("?"));
        return types;
    }

    std::shared_ptr<FakeConfig> config = std::make_shared<FakeConfig>();
};

}  // namespace BackendTest
