#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace GameClient {

class LumoGameConfig;

// Where the native module's start-up reaches services that are built apart
// from it (backend session, advertising, hot update). Each service sets its
// hook when it exists; an unset hook is logged and skipped.
struct ServiceHooks {
    // LumoGameCenter.Init with the app's configuration.
    static inline std::function<void(std::shared_ptr<LumoGameConfig>)> StartSession;
    // LumoGameCenter.SetAccount(uid, name).
    static inline std::function<void(const std::string& uid, const std::string& name)> SetAccount;
    // LumoAds.Ins.Init().
    static inline std::function<void()> InitAds;
    // The installed patch's version code; 0 without a hot update.
    static inline std::function<std::int32_t()> PatchVersionCode;

    static void Reset() {
        StartSession = {};
        SetAccount = {};
        InitAds = {};
        PatchVersionCode = {};
    }
};

}  // namespace GameClient
