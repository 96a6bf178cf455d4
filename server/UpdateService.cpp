#include "server/UpdateService.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "json/JObject.h"
#include "json/JsonException.h"

namespace WordgroveServer {

namespace fs = std::filesystem;
using LumoPlugin::Data::Json::JObject;

namespace {

constexpr std::int32_t TYPE_NO_UPDATE = 0;
constexpr std::int32_t TYPE_MAIN_PACKAGE = 1;
constexpr std::int32_t TYPE_PATCH = 2;

std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<std::string> ReadSmallFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.starts_with("127.");
}

std::string Answer(const std::shared_ptr<JObject>& p) {
    JObject answer;
    answer.Add("P", p);
    return answer.ToString();
}

}  // namespace

std::optional<std::int32_t> UpdateService::ParseVersion(const std::string& text) {
    if (text.find('.') == std::string::npos) return WholeNumber(text);
    std::size_t first = text.find('.');
    std::size_t second = text.find('.', first + 1);
    if (second == std::string::npos || text.find('.', second + 1) != std::string::npos) return std::nullopt;
    auto major = WholeNumber(std::string_view(text).substr(0, first));
    auto minor = WholeNumber(std::string_view(text).substr(first + 1, second - first - 1));
    auto revision = WholeNumber(std::string_view(text).substr(second + 1));
    if (!major || !minor || !revision || *major > 99 || *minor > 99 || *revision > 99) return std::nullopt;
    return *major * 10000 + *minor * 100 + *revision;
}

bool UpdateService::IsPatchName(const std::string& name) {
    if (name.empty() || name.size() > MAX_NAME || name.front() == '.' || name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

std::shared_ptr<JObject> UpdateService::NewestSet(std::int32_t appVersion) const {
    if (_settings.patchesDir.empty()) return nullptr;
    fs::path folder = fs::path(_settings.patchesDir) / OFFERS_DIR / std::to_string(appVersion);
    std::optional<std::int32_t> newest;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path file = it->path();
        if (file.extension() != ".json") continue;
        auto version = WholeNumber(file.stem().string());
        if (version && (!newest || *version > *newest)) newest = version;
    }
    if (!newest) return nullptr;
    fs::path path = folder / (std::to_string(*newest) + ".json");
    auto text = ReadSmallFile(path);
    std::shared_ptr<JObject> set;
    try {
        if (text) set = JObject::Parse(*text);
    } catch (const LumoPlugin::Data::Json::JsonException&) {
    }
    if (!set) std::fprintf(stderr, "wordgrove-server: %s is not a patch set; no set offered\n", path.string().c_str());
    return set;
}

void UpdateService::Reached(const std::string& scheme, const std::string& bindAddress, int port) {
    _scheme = scheme;
    std::vector<std::string> names;
    if (IsLoopback(bindAddress)) names = {"127.0.0.1", "localhost", "[::1]"};
    else if (bindAddress != "0.0.0.0" && bindAddress != "::")
        names.push_back(bindAddress.find(':') != std::string::npos ? "[" + bindAddress + "]" : bindAddress);
    std::string suffix = ":" + std::to_string(port);
    bool defaultPort = (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
    _ownHosts.clear();
    for (const auto& name : names) {
        _ownHosts.push_back(Lower(name + suffix));
        if (defaultPort) _ownHosts.push_back(Lower(name));
    }
    // The operator's names: as given, and with the port the server listens on.
    for (const auto& name : _settings.hostNames) {
        _ownHosts.push_back(Lower(name));
        if (name.find(':') == std::string::npos) _ownHosts.push_back(Lower(name + suffix));
    }
}

std::optional<std::string> UpdateService::DownloadBase(const std::string& host) const {
    if (!_settings.patchBaseUrl.empty()) return _settings.patchBaseUrl;
    // Any other Host would let a request choose where every device that reads the answer downloads from.
    std::string name = Lower(host);
    for (const auto& own : _ownHosts)
        if (own == name) return _scheme + "://" + host;
    return std::nullopt;
}

ApiAnswer UpdateService::Check(const std::optional<std::string>& params, const std::string& host) const {
    if (!params) return {400, BackendApi::Error("Missing field P")};
    std::shared_ptr<JObject> p;
    try {
        p = JObject::Parse(*params);
    } catch (const LumoPlugin::Data::Json::JsonException&) {
    }
    if (!p) return {400, BackendApi::Error("P is not a JSON object")};
    auto version = (*p)["version"]->GetInt();
    auto patchVersion = (*p)["patchVersion"]->GetInt();
    if (!version || !patchVersion) return {200, BackendApi::Error("version and patchVersion must be integers")};

    if (_settings.mainPackage && _settings.mainPackage->version > *version) {
        auto offer = std::make_shared<JObject>();
        offer->Add("Type", TYPE_MAIN_PACKAGE);
        offer->Add("Version", _settings.mainPackage->version);
        offer->Add("Info", "");
        offer->Add("URL", _settings.mainPackage->url);
        return {200, Answer(offer)};
    }

    auto set = NewestSet(*version);
    if (!set) {
        set = std::make_shared<JObject>();
        set->Add("Version", *version);
        set->Add("PatchVersion", *patchVersion);
        set->Add("Info", "");
        set->Add("URL", "/PatchDownload/{0}-{1}");
        set->Add("Patches", std::make_shared<JObject>());
    }
    // Type 0 still names the address and the files: repairs are fetched from it.
    bool newer = (*set)["PatchVersion"]->OptInt(0) > *patchVersion;
    set->Add("Type", newer ? TYPE_PATCH : TYPE_NO_UPDATE);
    std::string url = (*set)["URL"]->OptString();
    if (url.starts_with("/")) {
        auto base = DownloadBase(host);
        if (!base) {
            static std::atomic<bool> told{false};
            if (!told.exchange(true))
                std::fprintf(stderr, "wordgrove-server: an update check named a host that is not this server's; "
                                     "--patch-url or --name gives the address to offer\n");
            return {421, BackendApi::Error("This server does not answer for that host")};
        }
        set->Add("URL", *base + url);
    }
    return {200, Answer(set)};
}

std::optional<std::string> UpdateService::DownloadPath(const std::string& nameAndVersion) const {
    if (_settings.patchesDir.empty()) return std::nullopt;
    std::size_t dash = nameAndVersion.rfind('-');
    if (dash == std::string::npos) return std::nullopt;
    std::string name = nameAndVersion.substr(0, dash);
    if (!IsPatchName(name) || !WholeNumber(std::string_view(nameAndVersion).substr(dash + 1))) return std::nullopt;
    fs::path path = fs::path(_settings.patchesDir) / FILES_DIR / nameAndVersion;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > MAX_FILE || ec) return std::nullopt;
    return path.string();
}

}  // namespace WordgroveServer
