#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "json/JObject.h"

namespace LumoPlugin {

// What a start finds of the stored session.
enum class SessionVerdict : std::int32_t {
    Continue = 0,  // a sign of life within SESSION_INTERVAL: the same session goes on
    Close = 1,     // it went quiet: a "close" record, then a new session
    Restart = 2,   // the stored marks make no sense (alive before the start, or after now): a new session only
};

// The session rules and the four log records, as plain functions.
class SessionLog {
public:
    static constexpr std::int64_t SESSION_INTERVAL = 30;

    static SessionVerdict Judge(std::int64_t sessionStart, std::int64_t alive, std::int64_t now);
    // 32 lower-case hexadecimal characters from a random 128-bit value.
    static std::string NewSessionId();
    static bool IsSessionId(const std::string& text);

    static std::shared_ptr<Data::Json::JObject> Open(const std::string& sid, std::int64_t start);
    static std::shared_ptr<Data::Json::JObject> Close(const std::string& sid, std::int64_t alive);
    static std::shared_ptr<Data::Json::JObject> Login(std::int64_t now, const std::string& sid, const std::string& uid,
                                                      const std::string& name);
    static std::shared_ptr<Data::Json::JObject> Valid(std::int64_t now, const std::string& sid, const std::string& uid);

    // "LUMO_SESSION_NOW": "<id>,<start>"; false for anything else.
    static bool ParseSessionNow(const std::string& text, std::string& sid, std::int64_t& start);
};

}  // namespace LumoPlugin
