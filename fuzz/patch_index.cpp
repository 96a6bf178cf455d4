// The local patch index as a damaged or planted ".patchIndex" holds it: the Base64 DES text,
// and the JSON inside it. Either it is refused with an exception, or it writes back to a file
// that reads as the same index.
#include <exception>
#include <string>

#include "FuzzInput.h"
#include "json/JObject.h"
#include "infra/security/DESUtil.h"
#include "services/update/PatchIndex.h"

using namespace LumoPlugin::Update;

namespace {

void RoundTrip(const PatchIndex& index) {
    PatchIndex back = PatchIndex::FromFileText(12, index.ToFileText());
    if (back.Version != index.Version || back.PatchVersion != index.PatchVersion)
        Fuzz::Fail("versions changed through the file", index.ToFileJObject()->ToString());
    if (back.Patches.Names() != index.Patches.Names()) Fuzz::Fail("names changed through the file");
    for (const auto& [name, patch] : index.Patches) {
        const Patch* read = back.Patches.Find(name);
        if (read->Version != patch.Version || read->MD5 != patch.MD5) Fuzz::Fail("a patch changed through the file", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (Fuzz::QuietLog(), true);
    (void)quiet;
    std::string text(Fuzz::Text(data, size));
    try {
        RoundTrip(PatchIndex::FromFileText(12, text));
    } catch (const std::exception&) {
        // Refused: the manager then drops the index and its files.
    }
    // The same bytes as the JSON inside a file the key opens.
    std::shared_ptr<LumoPlugin::Data::Json::JObject> json;
    try {
        json = LumoPlugin::Data::Json::JObject::Parse(text);
    } catch (const std::exception&) {
    }
    if (json) RoundTrip(PatchIndex::FromFileText(12, LumoPlugin::Security::DESUtil::DefaultEncrypt(text)));
    return 0;
}
