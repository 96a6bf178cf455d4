#include "services/backend/SessionLog.h"

#include <charconv>

#include "engine/core/RunRandom.h"

namespace LumoPlugin {

using Data::Json::JObject;

SessionVerdict SessionLog::Judge(std::int64_t sessionStart, std::int64_t alive, std::int64_t now) {
    bool valid = alive >= sessionStart && now >= alive;
    if (!valid) return SessionVerdict::Restart;
    return now - alive > SESSION_INTERVAL ? SessionVerdict::Close : SessionVerdict::Continue;
}

std::string SessionLog::NewSessionId() {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int half = 0; half < 2; ++half) {
        std::uint64_t bits = Engine::RunRandom::Next();
        for (int i = 0; i < 16; ++i, bits >>= 4) id.push_back(HEX[bits & 0xF]);
    }
    return id;
}

bool SessionLog::IsSessionId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::shared_ptr<JObject> SessionLog::Open(const std::string& sid, std::int64_t start) {
    auto record = std::make_shared<JObject>();
    record->Add("type", "open");
    record->Add("sid", sid);
    record->Add("time", start);
    return record;
}

std::shared_ptr<JObject> SessionLog::Close(const std::string& sid, std::int64_t alive) {
    auto record = std::make_shared<JObject>();
    record->Add("type", "close");
    record->Add("sid", sid);
    record->Add("time", alive);
    return record;
}

std::shared_ptr<JObject> SessionLog::Login(std::int64_t now, const std::string& sid, const std::string& uid,
                                           const std::string& name) {
    auto record = std::make_shared<JObject>();
    record->Add("type", "login");
    record->Add("time", now);
    record->Add("sid", sid);
    record->Add("uid", uid);
    record->Add("name", name);
    return record;
}

std::shared_ptr<JObject> SessionLog::Valid(std::int64_t now, const std::string& sid, const std::string& uid) {
    auto record = std::make_shared<JObject>();
    record->Add("type", "valid");
    record->Add("time", now);
    record->Add("sid", sid);
    record->Add("uid", uid);
    return record;
}

bool SessionLog::ParseSessionNow(const std::string& text, std::string& sid, std::int64_t& start) {
    auto comma = text.find(',');
    if (comma == std::string::npos || comma == 0) return false;
    const char* first = text.data() + comma + 1;
    const char* last = text.data() + text.size();
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last) return false;
    sid = text.substr(0, comma);
    start = value;
    return true;
}

}  // namespace LumoPlugin
