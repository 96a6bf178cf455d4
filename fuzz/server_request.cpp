// The backend's request handling: any action and parameters answer a JSON object holding
// "P" or "E" with status 200 or 400, and never store more records than a report carried.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "json/JObject.h"
#include "server/BackendApi.h"
#include "server/SqliteStore.h"

using LumoPlugin::Data::Json::JObject;
using namespace WordgroveServer;

namespace {

struct Backend {
    std::string folder;
    std::unique_ptr<BackendStore> store;
    BackendSettings settings;
    std::unique_ptr<BackendApi> api;
    Backend() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wg-fuzz-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : "wg-fuzz";
        store = std::make_unique<SqliteStore>(folder);
        api = std::make_unique<BackendApi>(*store, settings, [] { return std::int64_t{1767225600}; });
    }
    ~Backend() {
        api.reset();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

std::int64_t Records(BackendStore& store) {
    auto s = store.GetStats();
    return s.open + s.close + s.login + s.valid;
}

}  // namespace

// The first byte picks the action (a known one, or the text up to the first newline); the rest is "P".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Backend backend;
    static const char* ACTIONS[] = {"Client.Report", "Client.Alive", "Feedback.RedPoint"};
    std::string_view input = Fuzz::Text(data, size);
    if (input.empty()) return 0;
    std::optional<std::string> action;
    std::string_view params = input.substr(1);
    unsigned pick = static_cast<unsigned char>(input[0]) % 5;
    if (pick < 3) {
        action = ACTIONS[pick];
    } else if (pick == 3) {
        auto line = params.find('\n');
        action = std::string(params.substr(0, line));
        params = line == std::string_view::npos ? std::string_view() : params.substr(line + 1);
    }
    std::int64_t before = Records(*backend.store);
    ApiAnswer answer = backend.api->Handle(action, std::string(params));
    if (answer.status != 200 && answer.status != 400) Fuzz::Fail("an unexpected status", answer.body);
    auto body = JObject::OptParse(answer.body, nullptr);
    if (!body || (*body)["P"]->IsNone() == (*body)["E"]->IsNone()) Fuzz::Fail("an answer without P or E", answer.body);
    std::int64_t added = Records(*backend.store) - before;
    std::int64_t sent = 0;
    if (auto p = JObject::OptParse(params, nullptr); p && (*p)["logs"]->IsArray()) sent = (*p)["logs"]->Count();
    if (added < 0 || added > sent) Fuzz::Fail("a report stored more records than it carried", params);
    return 0;
}
