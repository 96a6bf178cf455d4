#include "services/update/PatchIndex.h"

#include <stdexcept>

#include "engine/storage/AtomicFile.h"
#include "json/JObject.h"
#include "infra/security/DESFileUtil.h"
#include "infra/security/DESUtil.h"
#include "infra/security/MD5Util.h"
#include "services/resources/ResManager.h"

namespace LumoPlugin::Update {

using Data::Json::JObject;
using Security::MD5Util;

namespace {
// Beside the index in the download folder; a dot-file, so the loader never takes it for a patch.
constexpr const char* INDEX_TEMPORARY_NAME = ".patchIndex.writing";

std::optional<std::string> OptionalText(const JObject& jobj, const char* name) {
    auto member = jobj[name];
    if (member->IsNone() || member->IsNull()) return std::nullopt;
    return member->OptString();
}
}  // namespace

PatchIndex::PatchIndex(std::int32_t versionCode, const JObject& jobj)
    : Version(jobj["Version"]->OptInt(versionCode)),
      PatchVersion(jobj["PatchVersion"]->OptInt(0)),
      PatchBaseURL(OptionalText(jobj, "URL")),
      PatchInfo(OptionalText(jobj, "Info")),
      Patches(CreateDicFromJObj(*jobj["Patches"]->OptObject())) {
    CalcTotalSize();
}

void PatchIndex::CalcTotalSize() {
    TotalPatchSize = 0;
    for (const auto& [name, patch] : Patches)
        if (!patch.NeedDelete()) TotalPatchSize += patch.Size;
}

void PatchIndex::SetNewPatches(PatchMap map) {
    Patches = std::move(map);
    CalcTotalSize();
}

void PatchIndex::UpdatePatch(const std::string& name, const Patch& patch) { Patches.Set(name, patch); }

std::shared_ptr<JObject> PatchIndex::ToFileJObject() const {
    auto obj = std::make_shared<JObject>();
    obj->Add("Version", Version);
    obj->Add("PatchVersion", PatchVersion);
    obj->Add("PatchBaseURL", PatchBaseURL);
    obj->Add("Patches", DicToJObj(Patches));
    return obj;
}

std::string PatchIndex::ToFileText() const { return Security::DESUtil::DefaultEncrypt(ToFileJObject()->ToString()); }

namespace {
PatchIndex FromJson(std::int32_t versionCode, const std::string& json) {
    auto obj = JObject::Parse(json);
    if (!obj) throw std::runtime_error("the index is not a JSON object");
    return PatchIndex(versionCode, *obj);
}
}  // namespace

PatchIndex PatchIndex::FromFileText(std::int32_t versionCode, const std::string& text) {
    return FromJson(versionCode, Security::DESUtil::DefaultDecrypt(text));
}

PatchIndex PatchIndex::ReadFromFile(std::int32_t versionCode, const std::string& path) {
    return FromJson(versionCode, Security::DESFileUtil::DefaultRead(path));
}

std::string PatchIndex::FilePath() { return ResManager::FullDownloadDir() + INDEX_FILE_NAME; }

void PatchIndex::WriteToFile() const {
    std::string text = ToFileText();
    if (auto error = Engine::AtomicFile::Write(FilePath(), text, ResManager::FullDownloadDir() + INDEX_TEMPORARY_NAME))
        throw std::runtime_error(*error);
}

PatchMap PatchIndex::FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server) {
    PatchMap wanted;
    for (const auto& [name, offered] : server.Patches) {
        const Patch* installed = local.Patches.Find(name);
        if (!installed || offered.NeedDelete() || installed->Version < offered.Version) wanted.Set(name, offered);
    }
    return wanted;
}

PatchMap PatchIndex::VerifyPatches(const std::map<std::string, std::string>& downloadedFiles) const {
    PatchMap bad;
    for (const auto& [name, patch] : Patches) {
        auto file = downloadedFiles.find(name);
        bool present = file != downloadedFiles.end();
        bool good;
        if (patch.NeedDelete()) {
            good = !present;
        } else {
            good = false;
            if (present) {
                try {
                    good = MD5Util::EqualIgnoreCase(MD5Util::GetMD5ForFile(file->second), patch.MD5);
                } catch (const std::exception&) {
                    // An unreadable file is as bad as a damaged one: it is fetched again.
                }
            }
        }
        if (!good) bad.Set(name, patch);
    }
    return bad;
}

}  // namespace LumoPlugin::Update
