#pragma once

#include "services/client/BaseNativePlugin.h"

namespace GameClient {

// The native module where there is no Java side: the device id and facts come
// from the engine, review and web pages open in the system browser, statistics
// go to LocalAnalytics. Answers arrive on the next frame, as a device side's would.
class DesktopNativePlugin : public BaseNativePlugin {
public:
    static constexpr const char* PKG_TYPE = "desktop";
    static constexpr const char* TD_APP_ID = "wordgrove-desktop";
    static constexpr const char* TD_CHANNEL = "desktop";

    DesktopNativePlugin();
    explicit DesktopNativePlugin(std::shared_ptr<Analytics> analytics);

    std::string PkgType() override { return PKG_TYPE; }
    std::string TdAppID() override { return TD_APP_ID; }
    std::string TdChannel() override { return TD_CHANNEL; }

    void Init(std::function<void()> cb) override;
    std::string GetDeviceUDID() override;
    // {"system": ..., "screen": "WxH", "language": ...}
    std::shared_ptr<LumoPlugin::Data::Json::JObject> GetDeviceInfo() override;
    // A visitor account is the only kind here: {"Status": true, "Visitor": true, "UID": UDID}.
    void Login(bool autoVisitor, NativeCallback cb) override;
    // Pushes "User.Logout".
    void Logout() override;
    // There is no user centre on the desktop; logged.
    void OpenUserCenter() override;
    // The store page from the setting "StoreReviewUrl".
    void OpenReview() override;
    void OpenWebView(const std::string& url) override;
};

}  // namespace GameClient
