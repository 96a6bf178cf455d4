#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Components.h"
#include "app/Services.h"
#include "engine/app/TestHost.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/support/TemplateFaults.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "infra/security/PrefsAES.h"
#include "json/JObject.h"
#include "services/GameServices.h"
#include "services/ads/LumoAds.h"
#include "services/ads/RecordingAds.h"
#include "services/client/BaseModule.h"
#include "services/client/Client.h"
#include "services/client/LocalGameCenter.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/ServerConfig.h"

namespace HallTest {

inline constexpr const char* MENU = "UIRoot/GameArea/SafeArea/ModMenu";

// A client module that answers its start-up only when told to.
class GateModule : public GameClient::BaseModule {
public:
    void Init(std::function<void()> cb) override { pending = std::move(cb); }
    void Ready() override {}
    void Destroy() override {}
    void Open() {
        if (auto cb = std::exchange(pending, {})) cb();
    }
    std::function<void()> pending;
};

inline void RegisterEverything() { Wordgrove::RegisterComponents(); }

// The real first scene on a headless host; each test may set stored values and
// hooks before Start() loads it.
class HallTestBase : public ::testing::Test {
protected:
    Engine::Testing::TemplateFaults templateFaults;  // first in, last out: covers set-up and tear-down

    void SetUp() override {
        Engine::Log::SetQuiet(std::getenv("HALL_LOG") == nullptr);
        RegisterEverything();
        ResetProcessState();
        host = std::make_unique<Engine::TestHost>();
    }

    void TearDown() override {
        host.reset();
        if (ads) {
            LumoPlugin::LumoAds::Reset();
            LumoPlugin::LumoAds::UseJavaClass(nullptr);
        }
        ResetProcessState();
    }

    // The advertising plug-in recorded, from the next Start() on.
    void RecordAds() {
        ads = std::make_shared<AdsTest::RecordingAds>();
        LumoPlugin::LumoAds::UseJavaClass([this] { return ads; });
        LumoPlugin::LumoAds::Reset();
        Game::GameServices::Ins().InitAds = [] { LumoPlugin::LumoAds::Ins().Init(); };
    }
    // The plug-in answers the last show; the answers are handled at the next frame.
    void Watch(const std::string& finish = R"({"Status": true})") {
        ads->Answer(ads->lastStart, "{}");
        ads->Answer(ads->lastFinish, finish);
        host->Step();
    }

    static void ResetProcessState() {
        Game::GameServices::Reset();
        GameClient::LocalGameCenter::Ins().SetSignInOutcome(true);
        GameClient::LocalGameCenter::Ins().SignOut();
    }

    void ShareEnabled(bool enabled, const std::string& url = "https://example.com/wordgrove") {
        Game::GameServices::Ins().ServerConfig = [enabled, url] {
            auto config = std::make_shared<LumoPlugin::Data::Json::JObject>();
            config->Add("enableShare", enabled);
            config->Add("share_url", url);
            return config;
        };
    }

    // Loads "Menu" with the program's screen and desktop services; steps until the hall is up.
    void Start() {
        Wordgrove::UseScreens();
        Wordgrove::UseDesktopPlatform();
        host->LoadScene("Menu");
        host->Step(2);
    }

    // The client with its real modules and a gate after them, so start-up waits.
    GateModule* HoldClient() {
        GameClient::Client* client = GameClient::Client::Create();
        client->AddModules();
        return client->AddModule<GateModule>();
    }

    UI::ModMenu* Menu() const { return UI::ModMenu::Ins(); }

    // Template paths on the stack, bottom first.
    std::vector<std::string> Stack() const {
        std::vector<std::string> paths;
        if (!Menu()) return paths;
        for (auto& page : Menu()->Pages)
            for (auto& group : page->Groups)
                for (auto& item : group->Items) paths.push_back(item.Template ? item.Template->path : "?");
        return paths;
    }

    // The newest instance on the stack of a template.
    Engine::Object* Instance(const std::string& tplPath) const {
        Engine::Object* found = nullptr;
        if (!Menu()) return found;
        for (auto& page : Menu()->Pages)
            for (auto& group : page->Groups)
                for (auto& item : group->Items)
                    if (item.Template && item.Template->path == tplPath && item.Instance) found = item.Instance.Get();
        return found;
    }
    Engine::Object* InHall(const std::string& path) const {
        for (Engine::Object* hall : HallInstances())
            if (Engine::Object* found = hall->Find(path)) return found;
        return nullptr;
    }
    std::vector<Engine::Object*> HallInstances() const {
        std::vector<Engine::Object*> halls;
        if (!Menu()) return halls;
        for (auto& page : Menu()->Pages)
            for (auto& group : page->Groups)
                for (auto& item : group->Items)
                    if (item.Template && item.Template->path == UI::ModMenu::HALL_BOARD && item.Instance)
                        halls.push_back(item.Instance.Get());
        return halls;
    }
    std::string HallText(const std::string& path) const {
        Engine::Object* node = InHall(path);
        auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    bool HallShows(const std::string& path) const {
        Engine::Object* node = InHall(path);
        return node && node->ActiveInHierarchy();
    }
    void Tap(const std::string& hallPath) {
        Engine::Object* node = InHall(hallPath);
        ASSERT_NE(node, nullptr) << hallPath;
        TapOn(node);
    }
    // A press and release at the centre of an object on screen.
    void TapOn(Engine::Object* object) {
        ASSERT_NE(object, nullptr);
        Engine::Vector2 corners[4];
        object->GetWorldCorners(corners);
        host->Click((corners[0] + corners[2]) * 0.5f);
    }

    static std::string Stored(const std::string& key) { return LumoPlugin::Security::PrefsAES::GetString(key); }
    static void Store(const std::string& key, const std::string& value) {
        LumoPlugin::Security::PrefsAES::SetString(key, value);
    }

    std::unique_ptr<Engine::TestHost> host;
    std::shared_ptr<AdsTest::RecordingAds> ads;
};

}  // namespace HallTest
