#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/CallbackList.h"
#include "services/client/Analytics.h"
#include "services/client/NativeModule.h"

namespace GameClient {

using NativeEventHandler = std::function<void(std::shared_ptr<LumoPlugin::Data::Json::JObject>)>;

// A native module that talks to a device side by callback ids and pushed events,
// and records statistics with an analytics SDK.
class BaseNativePlugin : public NativeModule {
public:
    explicit BaseNativePlugin(std::shared_ptr<Analytics> analytics);

    std::map<std::string, Engine::CallbackList<std::shared_ptr<LumoPlugin::Data::Json::JObject>>> evtList;
    std::map<std::int32_t, NativeCallback> cbList;
    std::int32_t cbID = 0;

    virtual std::string TdAppID() = 0;
    virtual std::string TdChannel() = 0;
    virtual void InitAds();

    // Logs the package type, starts analytics and ads, then NativeModule::Init.
    void Init(std::function<void()> cb) override;
    bool CanAutoLogin() override;
    // Values as text (numbers in decimal, booleans "True"/"False"); label is not used.
    void Event(const std::string& id, const std::string& label, const std::optional<StatParam>& param) override;

    std::int32_t WrapCB(NativeCallback cb);
    // content is JSON text; the callback gets null when it is not an object. Unknown ids are ignored.
    void OnCallback(std::int32_t id, const std::string& content);
    void OnEvent(const std::string& evt, const std::string& content);
    // Returns an id for RemoveEvent.
    int RegisterEvent(const std::string& evt, NativeEventHandler cb);
    void RemoveEvent(const std::string& evt, int handlerId);

    // For device-side threads: the call is handed to the main thread and reaches
    // the live client's native module at the next frame, if it is a plug-in still.
    static void PostCallback(std::int32_t id, std::string content);
    static void PostEvent(std::string evt, std::string content);

    static EventParams ToEventParams(const StatParam& param);
    Analytics& GetAnalytics() { return *_analytics; }

protected:
    // The device side answered its start-up call.
    void OnStartupAnswer(const std::shared_ptr<LumoPlugin::Data::Json::JObject>& payload, std::function<void()> cb);

private:
    std::shared_ptr<Analytics> _analytics;
};

}  // namespace GameClient
