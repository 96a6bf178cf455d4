#include "server/BackendApi.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "json/JArray.h"
#include "json/JsonException.h"

namespace WordgroveServer {

using LumoPlugin::Data::Json::JObject;
using LumoPlugin::Data::Json::JToken;

namespace {

bool IsSessionId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A string member no longer than `max`; absent counts as empty when allowed.
std::optional<std::string> Text(const JObject& object, const char* name, std::size_t max, bool required) {
    auto member = object[name];
    if (member->IsNone()) return required ? std::nullopt : std::optional<std::string>("");
    auto text = member->GetString();
    if (!text || text->size() > max || (required && text->empty()) || !BackendApi::IsCleanText(*text)) return std::nullopt;
    return text;
}

std::optional<BackendStore::Record> ReadRecord(const JToken& token) {
    auto object = token.GetObject();
    if (!object) return std::nullopt;
    BackendStore::Record record;
    auto type = Text(*object, "type", 8, true);
    auto sid = Text(*object, "sid", 32, true);
    auto time = (*object)["time"]->GetLong();
    if (!type || !sid || !IsSessionId(*sid) || !time || *time < 0) return std::nullopt;
    record.type = *type;
    record.sid = *sid;
    record.time = *time;
    bool hasUser = record.type == "login" || record.type == "valid";
    if (!hasUser && record.type != "open" && record.type != "close") return std::nullopt;
    if (hasUser) {
        auto uid = Text(*object, "uid", BackendApi::MAX_ID, false);
        if (!uid) return std::nullopt;
        record.uid = *uid;
    }
    if (record.type == "login") {
        auto name = Text(*object, "name", BackendApi::MAX_NAME, false);
        if (!name) return std::nullopt;
        record.name = *name;
    }
    return record;
}

std::optional<BackendStore::Device> ReadDevice(const JObject& params) {
    BackendStore::Device device;
    auto appId = Text(params, "appId", BackendApi::MAX_ID, false);
    auto pkgType = Text(params, "pkgType", BackendApi::MAX_ID, false);
    auto pkgVersion = Text(params, "pkgVersion", BackendApi::MAX_ID, false);
    auto udid = Text(params, "udid", BackendApi::MAX_ID, false);
    if (!appId || !pkgType || !pkgVersion || !udid) return std::nullopt;
    device = {*appId, *pkgType, *pkgVersion, *udid, "{}"};
    if (auto info = params["info"]->GetObject()) {
        std::string text = info->ToString();
        if (text.size() <= BackendApi::MAX_INFO && BackendApi::IsCleanText(text)) device.info = text;
    }
    return device;
}

std::string Payload(const std::shared_ptr<JToken>& value) {
    JObject answer;
    answer.Set("P", value);
    return answer.ToString();
}

}  // namespace

BackendApi::BackendApi(BackendStore& store, const BackendSettings& settings, Clock now)
    : _store(store), _now(std::move(now)) {
    // The answer never changes, and the shared configuration token must not be touched by request threads.
    auto answer = std::make_shared<JObject>();
    answer->Add("hbTime", settings.hbTime);
    answer->Add("config", JObject::Parse(settings.config->ToString()));
    _reportAnswer = Payload(answer);
}

bool BackendApi::IsCleanText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
        std::uint32_t code = c & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Over-long forms, surrogates and anything past U+10FFFF.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string BackendApi::Error(const std::string& message) {
    JObject answer;
    answer.Add("E", message);
    return answer.ToString();
}

ApiAnswer BackendApi::Handle(const std::optional<std::string>& action, const std::optional<std::string>& params) {
    if (!action) return {400, Error("Missing field A")};
    if (!params) return {400, Error("Missing field P")};
    std::shared_ptr<JObject> p;
    try {
        p = JObject::Parse(*params);
    } catch (const LumoPlugin::Data::Json::JsonException&) {
    }
    if (!p) return {400, Error("P is not a JSON object")};
    if (*action == "Client.Report") return Report(*p);
    if (*action == "Client.Alive") return Alive(*p);
    if (*action == "Feedback.RedPoint") return RedPoint(*p);
    return {200, Error("Unknown action")};
}

ApiAnswer BackendApi::Report(const JObject& params) {
    auto logs = params["logs"]->GetArray();
    if (!logs) return {200, Error("logs must be an array")};
    if (static_cast<std::size_t>(logs->Count()) > MAX_RECORDS)
        return {200, Error("at most " + std::to_string(MAX_RECORDS) + " records a report")};
    std::vector<BackendStore::Record> records;
    std::map<std::tuple<std::string, std::string, std::int64_t, std::string, std::string>, std::int64_t> alike;
    bool opens = false;
    int skipped = 0;
    for (int i = 0; i < logs->Count(); ++i) {
        if (auto record = ReadRecord(*(*logs)[i])) {
            opens = opens || record->type == "open";
            // Two starts within a second write the same login twice; both are kept.
            record->nth = alike[{record->type, record->sid, record->time, record->uid, record->name}]++;
            records.push_back(std::move(*record));
        } else {
            ++skipped;
        }
    }
    std::optional<BackendStore::Device> device;
    if (opens) device = ReadDevice(params);
    // Bad records are dropped rather than failing the batch: a client would only send it again.
    if (skipped > 0) std::fprintf(stderr, "report: skipped %d malformed records\n", skipped);
    _store.StoreReport(records, device, _now());
    return {200, _reportAnswer};
}

ApiAnswer BackendApi::Alive(const JObject& params) {
    auto sid = Text(params, "sessionId", 32, true);
    if (!sid || !IsSessionId(*sid)) return {200, Error("sessionId must be a session id")};
    _store.StoreAlive(*sid, _now());
    return {200, Payload(JToken::Create(true))};
}

ApiAnswer BackendApi::RedPoint(const JObject& params) {
    auto udid = Text(params, "udid", MAX_ID, true);
    if (!udid) return {200, Error("udid is missing")};
    return {200, Payload(JToken::Create(_store.HasUnreadAnswer(*udid)))};
}

}  // namespace WordgroveServer
