#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/update/Patch.h"

namespace LumoPlugin::Update {

// The patches installed in the download folder, or a server's offer of them.
class PatchIndex {
public:
    static constexpr const char* INDEX_FILE_NAME = ".patchIndex";
    static constexpr const char* DEFAULT_PATCH_INFO = "默认补丁包更新公告";
    // Where a new index points until a server names its own; downloads never use it.
    static inline const std::string DefaultPatchBaseURL = "http://192.168.1.100:8080/PatchDownload/{0}-{1}";

    std::int32_t Version = -1;  // the app's version code these patches were installed for
    std::int32_t PatchVersion = 0;
    // {0}: the patch's name, {1}: its Version. None when read back from the file.
    std::optional<std::string> PatchBaseURL = DefaultPatchBaseURL;
    std::optional<std::string> PatchInfo = DEFAULT_PATCH_INFO;
    PatchMap Patches;
    float TotalPatchSize = 0;  // of the patches that are not deletions

    PatchIndex() = default;
    // An offer ("Version", "PatchVersion", "Info", "URL", "Patches") or the file's object.
    PatchIndex(std::int32_t versionCode, const Data::Json::JObject& jobj);

    void CalcTotalSize();
    void SetNewPatches(PatchMap map);
    void UpdatePatch(const std::string& name, const Patch& patch);

    // The file's object: "Version", "PatchVersion", "PatchBaseURL", "Patches"; no "Info".
    std::shared_ptr<Data::Json::JObject> ToFileJObject() const;
    // The file's text: that object's compact JSON, DES-encrypted with the shipped key, as Base64.
    std::string ToFileText() const;
    // Throws (cipher or JSON errors) when the text does not decrypt to a JSON object.
    static PatchIndex FromFileText(std::int32_t versionCode, const std::string& text);
    // The same from a file; also throws when it cannot be read.
    static PatchIndex ReadFromFile(std::int32_t versionCode, const std::string& path);
    // The file in the download folder, replaced whole through a temporary name. Throws
    // std::runtime_error naming what failed; the file on disk is then the previous one.
    void WriteToFile() const;
    static std::string FilePath();

    // The server's entries worth fetching: new names, deletions, and versions above the local one.
    static PatchMap FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server);
    // The entries whose file is missing or differs from its digest, and deletions whose file is
    // still there, in order; downloadedFiles maps file names to full paths.
    PatchMap VerifyPatches(const std::map<std::string, std::string>& downloadedFiles) const;
};

}  // namespace LumoPlugin::Update
