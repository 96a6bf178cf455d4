#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

#include "Command.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/Paths.h"
#include "engine/storage/AtomicFile.h"
#include "json/JObject.h"
#include "json/JsonException.h"
#include "infra/security/MD5Util.h"
#include "services/client/ClientConfig.h"
#include "services/resources/ResManager.h"
#include "services/update/Patch.h"
#include "services/update/PatchIndex.h"
#include "services/update/UpdateManager.h"

namespace Tool {

namespace {

namespace fs = std::filesystem;
using LumoPlugin::Data::Json::JObject;
using LumoPlugin::Security::MD5Util;
using LumoPlugin::Update::Patch;
using LumoPlugin::Update::PatchIndex;
using LumoPlugin::Update::PatchMap;
using LumoPlugin::Update::ResManager;
using LumoPlugin::Update::UpdateManager;

const char* USAGE =
    "usage: wordgrove-tool patch make [--from DIR] [--streaming DIR] --out PUBDIR --version N\n"
    "                                 [--info TEXT] [--app-version CODE] [--url TEMPLATE]\n"
    "Makes patch set N of the replaced resources. DIR is laid out like assets/Resources: each\n"
    "resource with its sibling files (an atlas and its picture) becomes one asset bundle named\n"
    "after its path (UI/HallBoard -> UI_!_HallBoard). --streaming DIR is laid out like\n"
    "assets/StreamingAssets: each file replaces the streaming asset of its name (Config.json ->\n"
    "Config). DIR and --streaming DIR together are the whole set: a file unchanged since the\n"
    "newest set published before keeps its version, and one that set had and these lack is\n"
    "deleted from the players' games. A set that validate-content would reject, checked over the\n"
    "shipped resources, is refused and nothing is written.\n"
    "Writes PUBDIR/files/<name>-<version> and the offer PUBDIR/offers/<app version>/<N>.json,\n"
    "which `wordgrove-server serve --patches PUBDIR` answers the update check with. The app\n"
    "version defaults to the VersionCode of the shipped Config.json, the download address to\n"
    "/PatchDownload/{0}-{1} (the server puts its own address in front).";

int Run(const std::vector<std::string>& args);

const Command COMMAND{"patch", "make a hot-update patch set for wordgrove-server", USAGE, &Run};

constexpr const char* DEFAULT_URL = "/PatchDownload/{0}-{1}";

struct Options {
    std::string from, streaming, out, info, url = DEFAULT_URL;
    std::int32_t version = 0;
    std::optional<std::int32_t> appVersion;
};

// One patch file to publish: its bytes and where they came from.
struct Made {
    std::string bytes;
    std::string source;
};

std::string ReadFile(const fs::path& path) {
    std::string error;
    auto bytes = ReadWhole(path.string(), error);
    if (!bytes) throw std::runtime_error(error);
    return *bytes;
}

std::vector<fs::path> FilesBelow(const fs::path& root) {
    if (!fs::is_directory(root)) throw std::runtime_error(root.string() + " is not a folder");
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file() && item.path().filename().string().front() != '.') files.push_back(item.path());
    std::sort(files.begin(), files.end());
    return files;
}

void Add(std::map<std::string, Made>& made, const std::string& name, Made patch) {
    if (!UpdateManager::IsSafePatchName(name)) throw std::runtime_error(patch.source + " makes the unusable name " + name);
    auto [it, added] = made.try_emplace(name, patch);
    if (!added) throw std::runtime_error(patch.source + " and " + it->second.source + " both make " + name);
}

// A resource is its path without extensions; its files share the name before the first dot.
void MakeBundles(const fs::path& root, std::map<std::string, Made>& made) {
    std::map<std::string, std::vector<fs::path>> resources;
    for (const auto& file : FilesBelow(root)) {
        fs::path rel = fs::relative(file, root);
        std::string name = rel.filename().string();
        std::string resource = (rel.parent_path() / name.substr(0, name.find('.'))).generic_string();
        resources[resource].push_back(file);
    }
    for (const auto& [resource, files] : resources) {
        Engine::AssetBundleWriter writer;
        for (const auto& file : files) writer.AddFile(file.filename().string(), file.string());
        auto bytes = writer.ToBytes();
        Add(made, ResManager::DownloadNameOf(resource), {std::string(bytes.begin(), bytes.end()), resource});
    }
}

void MakeStreamingAssets(const fs::path& root, std::map<std::string, Made>& made) {
    for (const auto& file : FilesBelow(root))
        Add(made, file.stem().string(), {ReadFile(file), fs::relative(file, root).generic_string()});
}

std::int32_t ShippedVersionCode() {
    fs::path config = fs::path(Engine::Paths::StreamingAssetsPath()) / GameClient::ClientConfig::FILE_NAME;
    auto parsed = GameClient::ClientConfig::FromEncrypted(ReadFile(config));
    if (parsed.VersionCode <= 0) throw std::runtime_error(config.string() + " holds no VersionCode; give --app-version");
    return parsed.VersionCode;
}

// The newest set published for the app version, and the number of the newest of all.
std::optional<PatchIndex> PreviousSet(const fs::path& offers, std::int32_t appVersion, std::int32_t version) {
    std::optional<std::int32_t> newest;
    std::error_code ec;
    for (fs::directory_iterator it(offers, ec), end; !ec && it != end; it.increment(ec)) {
        auto number = ParseInt(it->path().stem().string());
        if (it->path().extension() == ".json" && number && (!newest || *number > *newest)) newest = number;
    }
    if (!newest) return std::nullopt;
    if (*newest >= version)
        throw std::runtime_error("set " + std::to_string(*newest) + " is published already; take a version above it");
    fs::path path = offers / (std::to_string(*newest) + ".json");
    std::shared_ptr<JObject> offer;
    try {
        offer = JObject::Parse(ReadFile(path));
    } catch (const LumoPlugin::Data::Json::JsonException& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
    if (!offer) throw std::runtime_error(path.string() + " is not a JSON object");
    return PatchIndex(appVersion, *offer);
}

void WriteAtomically(const fs::path& path, const std::string& bytes) {
    if (auto error = Engine::AtomicFile::Write(path.string(), bytes, path.string() + ".writing"))
        throw std::runtime_error(*error);
}

std::string SizeText(float kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(kib));
    return text;
}

// The shipped resources with the set laid over them, checked as validate-content checks the
// build: a set that would not pass is not published (a template that does not build would
// leave every player without the screens it makes).
void CheckOverShipped(const fs::path& from) {
    const std::string shipped = Engine::Paths::ResourcesPath();
    std::random_device seed;
    const fs::path merged = fs::temp_directory_path() / ("wg-patch-check-" + std::to_string(seed()) + std::to_string(seed()));
    fs::copy(shipped, merged, fs::copy_options::recursive);
    for (const auto& file : FilesBelow(from)) {
        fs::path target = merged / fs::relative(file, from);
        fs::create_directories(target.parent_path());
        fs::copy_file(file, target, fs::copy_options::overwrite_existing);
    }
    std::ostringstream report;
    Engine::Paths::SetResourcesPath(merged.string());
    int problems = 0;
    try {
        problems = CheckContent(report);
    } catch (...) {
        Engine::Paths::SetResourcesPath(shipped);
        fs::remove_all(merged);
        throw;
    }
    Engine::Paths::SetResourcesPath(shipped);
    fs::remove_all(merged);
    if (problems == 0) return;
    std::string faults;
    std::istringstream lines(report.str());
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  ") && line != "  ok") faults += "\n" + line;
    throw std::runtime_error("the set does not pass validate-content over the shipped resources (" +
                             std::to_string(problems) + " problem(s)); nothing was published:" + faults);
}

int Make(const Options& o) {
    std::map<std::string, Made> made;
    if (!o.from.empty()) CheckOverShipped(o.from);
    if (!o.from.empty()) MakeBundles(o.from, made);
    if (!o.streaming.empty()) MakeStreamingAssets(o.streaming, made);

    std::int32_t appVersion = o.appVersion ? *o.appVersion : ShippedVersionCode();
    fs::path offers = fs::path(o.out) / "offers" / std::to_string(appVersion);
    fs::path files = fs::path(o.out) / "files";
    auto previous = PreviousSet(offers, appVersion, o.version);
    fs::create_directories(offers);
    fs::create_directories(files);

    PatchMap patches;
    for (const auto& [name, patch] : made) {
        std::string md5 = MD5Util::GetMD5(patch.bytes);
        const Patch* before = previous ? previous->Patches.Find(name) : nullptr;
        bool same = before && !before->NeedDelete() && MD5Util::EqualIgnoreCase(before->MD5, md5);
        std::int32_t version = same ? before->Version : o.version;
        fs::path file = files / (name + "-" + std::to_string(version));
        if (!same || !fs::exists(file)) WriteAtomically(file, patch.bytes);
        patches.Set(name, Patch(version, static_cast<float>(patch.bytes.size()) / 1024.0f, md5));
        std::cout << (same ? "kept     " : "new      ") << name << "-" << version << "  "
                  << SizeText(patches.Find(name)->Size) << "  (" << patch.source << ")\n";
    }
    if (previous) {
        for (const auto& [name, patch] : previous->Patches) {
            if (patches.Find(name)) continue;
            // A deletion stays in every later set, for the players who skipped the set that made it.
            patches.Set(name, patch.NeedDelete() ? patch : Patch(o.version, 0, ""));
            std::cout << "deleted  " << name << "\n";
        }
    }

    JObject offer;
    offer.Add("Type", 2);
    offer.Add("Version", appVersion);
    offer.Add("PatchVersion", o.version);
    offer.Add("Info", o.info);
    offer.Add("URL", o.url);
    offer.Add("Patches", LumoPlugin::Update::DicToJObj(patches));
    fs::path path = offers / (std::to_string(o.version) + ".json");
    WriteAtomically(path, offer.ToString() + "\n");
    std::cout << "wrote " << path.string() << " (" << patches.size() << " patches)\n";
    return EXIT_OK;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "make") return UsageError(COMMAND, "missing make");
    Options o;
    bool versionGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return UsageError(COMMAND, flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--from") {
            o.from = value;
        } else if (flag == "--streaming") {
            o.streaming = value;
        } else if (flag == "--out") {
            o.out = value;
        } else if (flag == "--info") {
            o.info = value;
        } else if (flag == "--url") {
            o.url = value;
        } else if (flag == "--version" || flag == "--app-version") {
            auto number = ParseInt(value);
            if (!number || *number < 1) return UsageError(COMMAND, flag + " wants a whole number above 0");
            if (flag == "--version") {
                o.version = *number;
                versionGiven = true;
            } else {
                o.appVersion = number;
            }
        } else {
            return UsageError(COMMAND, "unknown argument '" + flag + "'");
        }
    }
    if (o.from.empty() && o.streaming.empty()) return UsageError(COMMAND, "give --from DIR, --streaming DIR or both");
    if (o.out.empty() || !versionGiven) return UsageError(COMMAND, "--out PUBDIR and --version N are required");
    if (o.url.find("{0}") == std::string::npos || o.url.find("{1}") == std::string::npos)
        return UsageError(COMMAND, "--url needs {0} (the name) and {1} (the version)");
    try {
        return Make(o);
    } catch (const std::exception& e) {
        std::cerr << "wordgrove-tool patch: " << e.what() << "\n";
        return EXIT_ERROR;
    }
}

Registration registration(COMMAND);
}  // namespace

}  // namespace Tool
