#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/BackendApi.h"

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace WordgroveServer {

// A new app package offered to every app of a lower version code.
struct MainPackage {
    std::int32_t version = 0;  // major × 10000 + minor × 100 + revision
    std::string url;
};

struct UpdateSettings {
    // Where `wordgrove-tool patch make` published: offers/<app version code>/<patch version>.json
    // and files/<name>-<version>. Empty: no patch sets.
    std::string patchesDir;
    std::optional<MainPackage> mainPackage;
    // Put before an offer's download address that starts with "/" ("https://cdn.example.com");
    // empty: the address the game reached this server at, when that is one of its own names.
    std::string patchBaseUrl;
    // Further names the server is reached at ("game.example.com" or "192.168.1.7:8765"), besides
    // the address it listens on.
    std::vector<std::string> hostNames;
};

// The hot update's side of the backend: POST /api/update/check answers from the newest set
// published for the app's version code, GET /PatchDownload/<name>-<version> serves its files.
// The sets are read from the folder at each request, so a new one is offered once published.
class UpdateService {
public:
    static constexpr const char* OFFERS_DIR = "offers";
    static constexpr const char* FILES_DIR = "files";
    static constexpr std::size_t MAX_NAME = 200;
    static constexpr std::uintmax_t MAX_FILE = 64u << 20;

    explicit UpdateService(UpdateSettings settings) : _settings(std::move(settings)) {}

    // How the server is reached, once it listens: "http" or "https", the bound address and port.
    // A download address is built only from a Host header that names the server itself.
    void Reached(const std::string& scheme, const std::string& bindAddress, int port);

    // params: the form field "P"; host: the request's Host header.
    ApiAnswer Check(const std::optional<std::string>& params, const std::string& host) const;
    // The published file for "<name>-<version>", or nothing for any other text.
    std::optional<std::string> DownloadPath(const std::string& nameAndVersion) const;

    // "10203" or "1.2.3"; nothing for anything else.
    static std::optional<std::int32_t> ParseVersion(const std::string& text);
    // A patch file's name: a plain file name, no dot-file, no drive, no control character.
    static bool IsPatchName(const std::string& name);

private:
    std::shared_ptr<LumoPlugin::Data::Json::JObject> NewestSet(std::int32_t appVersion) const;
    std::optional<std::string> DownloadBase(const std::string& host) const;

    UpdateSettings _settings;
    std::string _scheme = "http";
    std::vector<std::string> _ownHosts;  // exactly as a Host header names them, lower case
};

}  // namespace WordgroveServer
