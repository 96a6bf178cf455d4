// The client configuration "Config.json" (DES text among the streaming assets, which a
// patch can replace): any text gives a configuration or a refusal.
#include <exception>

#include "FuzzInput.h"
#include "json/Json.h"
#include "services/client/ClientConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (Fuzz::UseShippedResources(), true);
    (void)ready;
    const std::string text(Fuzz::Text(data, size));
    try {
        GameClient::ClientConfig::FromEncrypted(text);
    } catch (const std::exception&) {
    }
    try {
        if (auto json = LumoPlugin::Data::Json::JObject::Parse(text)) GameClient::ClientConfig::FromJson(*json);
    } catch (const std::exception&) {
    }
    return 0;
}
