#pragma once

#include <cstdint>
#include <string>

namespace LumoPlugin::Update {

struct MainPakIndex;

// Everything the update manager reports, in slot order.
class IUpdateListener {
public:
    virtual ~IUpdateListener() = default;

    // Nothing to do, and the installed files verified.
    virtual void OnPassUpdate() = 0;
    virtual void OnFindMainUpdate(const MainPakIndex& mainPakIndexFromServer) = 0;
    // Patches offered, or files to repair after a failed verification.
    virtual void OnFindPatchUpdate(const std::string& info, float size, std::int32_t patchVersion) = 0;
    // While each patch downloads (0 to 1), and once with 1 for each deletion.
    virtual void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, std::int32_t currentPatch,
                                         std::int32_t totalPatch) = 0;
    // The update stopped; what was fetched before stays installed.
    virtual void OnPatchDownloadFail(const std::string& error) = 0;
    virtual void OnPatchDownloadFinish() = 0;
    virtual void OnVerifyStart() = 0;
    virtual void OnVerifyFail() = 0;
    virtual void OnVerifySuccess() = 0;
    // The check failed: the transport's error text, or the server's.
    virtual void OnError(const std::string& error) = 0;
};

}  // namespace LumoPlugin::Update
