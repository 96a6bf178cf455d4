// The update check's answer from a hostile server: it reads, or is refused, without a crash;
// every name the manager would write under is a plain file name of the download folder, and
// every address it would fetch from is http or https.
#include <string>

#include "FuzzInput.h"
#include "services/update/CheckAnswer.h"
#include "services/update/PatchIndex.h"
#include "services/update/UpdateManager.h"

using namespace LumoPlugin::Update;

namespace {

// The rule again, written apart from the code under test.
bool StaysInTheFolder(const std::string& name) {
    if (name.empty() || name.size() > UpdateManager::MAX_PATCH_NAME || name[0] == '.') return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    return name.find("..") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (Fuzz::QuietLog(), true);
    (void)quiet;
    CheckAnswer answer = CheckAnswer::Read(12, Fuzz::Text(data, size));
    if (answer.patches) {
        const PatchIndex& offer = *answer.patches;
        PatchMap wanted = PatchIndex::FilterUpdatePatch(PatchIndex(), offer);
        if (wanted.size() != offer.Patches.size()) Fuzz::Fail("an empty local index must want every offered patch");
        for (const auto& [name, patch] : offer.Patches) {
            if (UpdateManager::IsSafePatchName(name) && !StaysInTheFolder(name)) Fuzz::Fail("unsafe name accepted", name);
            auto url = UpdateManager::PatchUrl(offer.PatchBaseURL.value_or(""), name, patch.Version);
            if (url && !url->starts_with("http://") && !url->starts_with("https://")) Fuzz::Fail("not http", *url);
        }
    }
    return 0;
}
