#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/jni/JavaObject.h"
#include "engine/jni/JavaProxy.h"
#include "services/client/BaseNativePlugin.h"

namespace GameClient {

// The native module over the Java singleton of "com.tessel.NativePluginBase". Answers and events
// come back through a NativePluginDelegate proxy on the Java side's threads and are handled on
// the main thread at the next frame. Without the singleton the game goes on: calls are skipped,
// calls that carry a callback are answered with null, the device id is the platform's.
class AndroidPlugin : public BaseNativePlugin {
public:
    static constexpr const char* JAVA_CLASS = "com.tessel.NativePluginBase";
    static constexpr const char* DELEGATE_CLASS = "com.wordgrove.bridge.NativePluginDelegate";

    // Statistics go to LocalAnalytics until the game ships with an analytics SDK of its own.
    AndroidPlugin();
    explicit AndroidPlugin(std::shared_ptr<Analytics> analytics);
    ~AndroidPlugin() override;

    // The Java singleton; null when the Java side has none.
    Engine::JavaObject ins;

    std::string PkgType() override;
    std::string TdAppID() override;
    std::string TdChannel() override;

    // "setCallback" with the proxy, then "init" with a callback id; its answer's "Config" is kept.
    void Init(std::function<void()> cb) override;
    // "getDeviceUDID"; the platform's device id when Java gives none.
    std::string GetDeviceUDID() override;
    // "getDeviceInfo" parsed; an empty object when it is no JSON object.
    std::shared_ptr<LumoPlugin::Data::Json::JObject> GetDeviceInfo() override;
    void Login(bool autoVisitor, NativeCallback cb) override;
    void Logout() override;
    void OpenUserCenter() override;
    void OpenReview() override;
    void OpenWebView(const std::string& url) override;

private:
    Engine::JavaResult CallIns(const char* method, const char* signature, const std::vector<Engine::JavaValue>& args = {});
    std::string TextOf(const char* method);
    // A call that carried id and was not made: answered with null at the next frame, so no one waits.
    void CallWithCallback(std::int32_t id, const char* method, const char* signature, const std::vector<Engine::JavaValue>& args);

    std::unique_ptr<Engine::JavaProxy> _delegate;
};

}  // namespace GameClient
