#pragma once

#include <string>

namespace GameClient {

// App-wide identifiers. The backend's app id ships in the settings asset
// "Defines", so a build for another backend app changes no code.
class Defines {
public:
    static constexpr const char* SETTINGS_PATH = "Defines";
    static inline const std::string SettingUDID = "UDID";

    // 32 upper-case hexadecimal characters; empty, with an error logged, when the setting is missing or malformed.
    static std::string LUMO_GAME_CENTER_APPID();
    // Another text member of the settings asset, or the run's own value; empty when absent.
    static std::string Setting(const std::string& member);
    // This run's value of a setting, over the asset's (the command line's switches).
    static void SetForRun(const std::string& member, std::string value);
    static bool IsAppId(const std::string& text);
};

}  // namespace GameClient
