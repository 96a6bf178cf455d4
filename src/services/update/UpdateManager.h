#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Routines.h"
#include "engine/ui/CallbackList.h"
#include "services/update/IUpdateListener.h"
#include "services/update/MainPakIndex.h"
#include "services/update/PatchIndex.h"
#include "services/update/UpdateType.h"

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace LumoPlugin::Update {

// Where the update stands, which is all the screens show of it: nothing under way; a check
// waiting for its answer; a found patch set (or the repairs a verification asked for) being
// fetched; a fetched set in place, verified by the check after it and not yet announced.
enum class UpdateState { Idle, Checking, Fetching, Ready };

// Asks the backend what to update, fetches patch files one after another into the download
// folder, keeps the local patch index and verifies the installed files against it. One
// instance, on the persistent object "UpdateManager(AUTO)" made on first use.
//
// A download lands under a temporary name, is checked against the offer's MD5, and only then
// renamed into place; the index names the new file before the rename, so whatever moment the
// process dies at, the next verification finds any file that differs from the index.
class UpdateManager : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "UpdateManager(AUTO)";
    static constexpr const char* INDEX_FILE_NAME = PatchIndex::INDEX_FILE_NAME;
    // Longer names would leave no room for the temporary's prefix and suffix in a file name.
    static constexpr std::size_t MAX_PATCH_NAME = 200;
    static constexpr std::uint64_t MAX_ANSWER_BYTES = 4 << 20;
    static constexpr std::uint64_t MAX_PATCH_BYTES = 64 << 20;
    // Rounds of "update finished, check again" in a row before the manager stops asking.
    static constexpr int MAX_CHAINED_CHECKS = 3;
    // Seconds after a passed check before a resumed game checks again.
    static constexpr std::int64_t UPDATE_CHECK_INTERVAL = 10800;
    // Seconds; a server that never answers ends as "TimeOut" and is asked again at the next start.
    static double& CheckTimeOut() { return Run().checkTimeOut; }
    static double& DownloadTimeOut() { return Run().downloadTimeOut; }
    // Unix seconds of this run's last check that found nothing to update; 0 before one.
    static std::int64_t& PassedAt() { return Run().passedAt; }

    static UpdateManager* Ins();
    static UpdateManager* Existing();

    std::int32_t VersionCode = 0;
    std::string CheckUpdateUrl;
    std::shared_ptr<Data::Json::JObject> CustomData;
    IUpdateListener* Listener = nullptr;

    // Loads the local index; patches of another app version are removed.
    void Init(std::int32_t versionCode);
    // A found patch set is fetched at once, then checked again; a resumed game checks again
    // once UPDATE_CHECK_INTERVAL has passed since the last passed check.
    void CheckUpdate(const std::string& url, std::shared_ptr<Data::Json::JObject> customData, IUpdateListener* listener);
    // Again, with the remembered address, data and listener.
    void CheckUpdate();
    // A check, unless the last passed one is less than UPDATE_CHECK_INTERVAL old.
    void CheckUpdateIfDue(const std::string& url, std::shared_ptr<Data::Json::JObject> customData,
                          IUpdateListener* listener);
    // Opens the offered package's address; nothing when none was offered.
    void GoToMainUpdate();
    // The installed patch set's version; -1 before the first Init.
    std::int32_t PatchVersionCode() const;
    // True when every installed file matches the index; else the bad entries become the
    // offer and the listener hears OnFindPatchUpdate.
    bool VerifyPatches();
    // The listener is going away; nothing more is reported to it.
    void ForgetListener(const IUpdateListener* listener);

    UpdateState State() const;
    // Each change of State(), with the new one.
    Engine::CallbackList<UpdateState> StateChanged;
    // The set in place was announced: Ready gives way to what is under way.
    void Announced();

    bool IsChecking() const { return _checking; }
    bool IsUpdating() const { return _updating; }
    const std::optional<PatchIndex>& LocalIndex() const { return _patchIndexLocal; }
    const std::optional<PatchIndex>& NewIndex() const { return _patchIndexNew; }

    // A plain file name of the download folder: no folder part, drive, "..", NUL or control
    // character, not a dot-file, not the index, at most MAX_PATCH_NAME bytes.
    static bool IsSafePatchName(const std::string& name);
    // The template's {0} with the name (percent-encoded) and {1} with the version; nothing
    // unless the result is an http or https address.
    static std::optional<std::string> PatchUrl(const std::string& urlTemplate, const std::string& name,
                                               std::int32_t version);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Download;
    // What outlives a manager in its run: a restarted game makes a new one.
    struct RunState {
        double checkTimeOut = 20;
        double downloadTimeOut = 300;
        std::int64_t passedAt = 0;
    };
    static RunState& Run() { return Engine::Context::Current().Get<RunState>(); }
    // A found set is fetched, then announced once the check after it passes.
    enum class Found { None, Pending, Ready };

    void OnCheckAnswer(const std::optional<std::string>& error, const std::string& body);
    void ReadCheckAnswer(const std::optional<std::string>& error, const std::string& body);
    // Fetches what the last answer offered (or the repairs a verification asked for).
    void GotoPatchUpdate();
    void OnPatchFound();
    // Tells StateChanged when State() moved.
    void Changed();
    void ClearDownloads();
    void RemoveTemporaries();
    Engine::Routine Fetch(PatchMap list, std::string baseUrl);
    // The patch fetched into its temporary file, checked against its MD5 and renamed into place.
    std::optional<std::string> Install(const std::string& name, const Patch& patch);
    std::optional<std::string> Delete(const std::string& name, const Patch& patch);
    std::optional<std::string> WriteIndex();
    void FinishUpdate();
    void FailUpdate(const std::string& error);
    void ReportFail(const std::string& error);

    std::optional<MainPakIndex> _mainPakIndexFromServer;
    std::optional<PatchIndex> _patchIndexNew;
    std::optional<PatchIndex> _patchIndexLocal;
    std::int32_t _updateType = static_cast<std::int32_t>(UpdateType::NoUpdate);
    bool _checking = false;
    bool _updating = false;
    Found _found = Found::None;
    UpdateState _told = UpdateState::Idle;
    int _pauseListener = 0;
    int _chainedChecks = 0;
    Engine::RoutineId _fetch;
};

}  // namespace LumoPlugin::Update
