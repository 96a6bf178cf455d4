#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/BackendSettings.h"
#include "server/BackendStore.h"

namespace WordgroveServer {

struct ApiAnswer {
    int status = 200;
    std::string body;  // {"P": …} or {"E": "<message>"}
};

// The three actions of POST /api, from the form fields "A" and "P" to the answer.
// Every input is bounded; a record that breaks a rule is skipped, never stored.
class BackendApi {
public:
    // More than a body of 1 MiB can carry: any report the server takes whole fits.
    static constexpr std::size_t MAX_RECORDS = 20000;
    static constexpr std::size_t MAX_ID = 128;    // uid, udid, app id, package fields
    static constexpr std::size_t MAX_NAME = 256;
    static constexpr std::size_t MAX_INFO = 16 * 1024;

    using Clock = std::function<std::int64_t()>;

    BackendApi(BackendStore& store, const BackendSettings& settings, Clock now);

    ApiAnswer Handle(const std::optional<std::string>& action, const std::optional<std::string>& params);

    static std::string Error(const std::string& message);
    // Valid UTF-8 without a NUL: text every store keeps as it came.
    static bool IsCleanText(std::string_view text);

private:
    ApiAnswer Report(const LumoPlugin::Data::Json::JObject& params);
    ApiAnswer Alive(const LumoPlugin::Data::Json::JObject& params);
    ApiAnswer RedPoint(const LumoPlugin::Data::Json::JObject& params);

    BackendStore& _store;
    Clock _now;
    std::string _reportAnswer;
};

}  // namespace WordgroveServer
