#include "services/update/UpdateManager.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunValue.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/storage/AtomicFile.h"
#include "engine/time/Clock.h"
#include "json/JObject.h"
#include "infra/security/MD5Util.h"
#include "services/backend/HttpManager.h"
#include "services/resources/ResManager.h"
#include "services/update/CheckAnswer.h"

namespace LumoPlugin::Update {

namespace fs = std::filesystem;
using Data::Json::JObject;
using Engine::Log;
using Security::MD5Util;

namespace {

UpdateManager*& Instance() { return Engine::RunValue<UpdateManager, UpdateManager*>::Get(); }

constexpr const char* LOG_TAG = "[UpdateManager] ";
// A download waits under ".<name>.part" until its digest matches.
constexpr const char* PART_SUFFIX = ".part";
constexpr const char* INDEX_TEMPORARY_SUFFIX = ".writing";

std::string PartName(const std::string& name) { return "." + name + PART_SUFFIX; }

// A hostile name, safe to put in a log line.
std::string Printable(const std::string& name) {
    std::string out;
    for (unsigned char c : name.substr(0, 80)) {
        if (c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (name.size() > 80) out += "…";
    return out;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '!';
}

std::string PercentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool IsHttpUrl(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// What one patch's request answered, shared with the request's callbacks, which may outlive the routine.
// The body itself went to the patch's temporary file.
struct UpdateManager::Download {
    bool done = false;
    std::optional<std::string> error;
};

UpdateManager* UpdateManager::Ins() {
    if (Instance()) return Instance();
    Engine::Object* object = Engine::Object::Create(OBJECT_NAME);
    object->GetWorld()->DontDestroyOnLoad(object);
    object->AddComponent<UpdateManager>();  // Awake sets Instance()
    return Instance();
}

UpdateManager* UpdateManager::Existing() { return Instance(); }

void UpdateManager::Awake() {
    if (Instance() && Instance() != this) Log::Warning(std::string(LOG_TAG) + "a second manager replaces the first");
    Instance() = this;
    Engine::Ref<UpdateManager> self(this);
    _pauseListener = Engine::Device::AddPauseListener([self](bool paused) {
        UpdateManager* manager = self.Get();
        if (!paused && manager && PassedAt() != 0)
            manager->CheckUpdateIfDue(manager->CheckUpdateUrl, manager->CustomData, manager->Listener);
    });
}

void UpdateManager::OnDestroy() {
    Engine::Device::RemoveListener(_pauseListener);
    if (Instance() == this) Instance() = nullptr;
}

UpdateState UpdateManager::State() const {
    if (_found == Found::Ready) return UpdateState::Ready;
    if (_updating) return UpdateState::Fetching;
    if (_checking) return UpdateState::Checking;
    return UpdateState::Idle;
}

void UpdateManager::Changed() {
    UpdateState now = State();
    if (now == _told) return;
    _told = now;
    StateChanged.Invoke(now);
}

void UpdateManager::Announced() {
    if (_found == Found::Ready) _found = Found::None;
    Changed();
}

bool UpdateManager::IsSafePatchName(const std::string& name) {
    if (name.empty() || name.size() > MAX_PATCH_NAME || name == INDEX_FILE_NAME) return false;
    if (!ResManager::IsPlainFileName(name)) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == ':') return false;
    return true;
}

std::optional<std::string> UpdateManager::PatchUrl(const std::string& urlTemplate, const std::string& name,
                                                   std::int32_t version) {
    std::string url = urlTemplate;
    ReplaceAll(url, "{0}", PercentEncoded(name));
    ReplaceAll(url, "{1}", std::to_string(version));
    if (!IsHttpUrl(url)) return std::nullopt;
    return url;
}

std::int32_t UpdateManager::PatchVersionCode() const { return _patchIndexLocal ? _patchIndexLocal->PatchVersion : -1; }

void UpdateManager::ForgetListener(const IUpdateListener* listener) {
    if (Listener == listener) Listener = nullptr;
}

void UpdateManager::Init(std::int32_t versionCode) {
    VersionCode = versionCode;
    ResManager::Ins();
    RemoveTemporaries();
    // The folder itself, not the loader's list, which an unfinished update leaves behind.
    auto files = ResManager::ListDownloadDir();
    auto file = files.find(INDEX_FILE_NAME);
    if (file == files.end()) {
        _patchIndexLocal = PatchIndex();
        return;
    }
    PatchIndex index;
    try {
        index = PatchIndex::ReadFromFile(versionCode, file->second);
    } catch (const std::exception& e) {
        // Without the index nobody knows what the folder holds: it goes, and the update starts afresh.
        Log::Error(std::string(LOG_TAG) + "the patch index cannot be read (" + e.what() +
                   "); the downloaded files are removed");
        ClearDownloads();
        _patchIndexLocal = PatchIndex();
        return;
    }
    PatchMap kept;
    for (const auto& [name, patch] : index.Patches) {
        if (IsSafePatchName(name))
            kept.Set(name, patch);
        else
            Log::Error(std::string(LOG_TAG) + "the patch index names an unsafe file, dropped: " + Printable(name));
    }
    index.SetNewPatches(std::move(kept));
    if (index.Version == VersionCode) {
        _patchIndexLocal = std::move(index);
        return;
    }
    Log::Info(std::string(LOG_TAG) + "the installed patches belong to app version " + std::to_string(index.Version) +
              ", not " + std::to_string(VersionCode) + "; they are removed");
    ClearDownloads();
    _patchIndexLocal = PatchIndex();
}

void UpdateManager::ClearDownloads() {
    for (const auto& [name, path] : ResManager::ListDownloadDir())
        if (auto error = Engine::AtomicFile::Remove(path)) Log::Error(std::string(LOG_TAG) + *error);
    ResManager::Ins()->ReadDownloadDir();
}

// What a killed process left half written; the loader never lists dot-files, so nothing used them.
void UpdateManager::RemoveTemporaries() {
    std::error_code ec;
    for (fs::directory_iterator it(ResManager::FullDownloadDir(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        bool part = name.size() > 1 && name.front() == '.' && name.ends_with(PART_SUFFIX);
        bool index = name == std::string(INDEX_FILE_NAME) + INDEX_TEMPORARY_SUFFIX;
        if (!part && !index) continue;
        if (auto error = Engine::AtomicFile::Remove(it->path().string())) Log::Warning(std::string(LOG_TAG) + *error);
    }
}

void UpdateManager::CheckUpdate(const std::string& url, std::shared_ptr<JObject> customData, IUpdateListener* listener) {
    CheckUpdateUrl = url;
    CustomData = std::move(customData);
    Listener = listener;
    _chainedChecks = 0;
    CheckUpdate();
}

void UpdateManager::CheckUpdateIfDue(const std::string& url, std::shared_ptr<JObject> customData,
                                     IUpdateListener* listener) {
    if (Engine::Clock::UnixSeconds() - PassedAt() <= UPDATE_CHECK_INTERVAL) return;
    CheckUpdate(url, std::move(customData), listener);
}

void UpdateManager::CheckUpdate() {
    if (_checking) {
        Log::Info(std::string(LOG_TAG) + "a check is already waiting for its answer");
        return;
    }
    if (_updating) {
        Log::Info(std::string(LOG_TAG) + "an update is running; it checks again when it ends");
        return;
    }
    Init(VersionCode);
    if (!IsHttpUrl(CheckUpdateUrl)) {
        if (Listener) Listener->OnError("no update check address: '" + Printable(CheckUpdateUrl) + "'");
        return;
    }
    JObject request;
    request.Add("version", VersionCode);
    request.Add("patchVersion", _patchIndexLocal->PatchVersion);
    if (CustomData)
        for (const auto& key : CustomData->Keys()) request.SetItem(key, (*CustomData)[key]);
    _checking = true;
    Changed();
    Engine::Ref<UpdateManager> self(this);
    Http::HttpManager::ins()->Post(
        CheckUpdateUrl, {{"P", request.ToString()}},
        [self](const std::optional<std::string>& error, Engine::WebRequest& answer) {
            if (UpdateManager* manager = self.Get()) manager->OnCheckAnswer(error, answer.Text());
        },
        {}, CheckTimeOut(), MAX_ANSWER_BYTES);
}

void UpdateManager::OnCheckAnswer(const std::optional<std::string>& error, const std::string& body) {
    _checking = false;
    ReadCheckAnswer(error, body);
    Changed();
}

void UpdateManager::ReadCheckAnswer(const std::optional<std::string>& error, const std::string& body) {
    if (error) {
        if (Listener) Listener->OnError(*error);
        return;
    }
    CheckAnswer answer = CheckAnswer::Read(VersionCode, body);
    if (answer.kind != CheckAnswer::Kind::Unreadable && answer.kind != CheckAnswer::Kind::Error) _updateType = answer.type;
    switch (answer.kind) {
        case CheckAnswer::Kind::Unreadable:
            Log::Error(std::string(LOG_TAG) + "the check's answer is " + answer.error);
            return;
        case CheckAnswer::Kind::Error:
            if (Listener) Listener->OnError(answer.error);
            return;
        case CheckAnswer::Kind::Patch:
            _patchIndexNew = std::move(answer.patches);
            if (Listener)
                Listener->OnFindPatchUpdate(_patchIndexNew->PatchInfo.value_or(""), _patchIndexNew->TotalPatchSize,
                                            _patchIndexNew->PatchVersion);
            OnPatchFound();
            return;
        case CheckAnswer::Kind::MainPak:
            _mainPakIndexFromServer = std::move(answer.mainPak);
            if (Listener) Listener->OnFindMainUpdate(*_mainPakIndexFromServer);
            return;
        case CheckAnswer::Kind::NoUpdate:
            _patchIndexNew = std::move(answer.patches);
            if (Listener) Listener->OnVerifyStart();
            if (VerifyPatches()) {
                if (Listener) Listener->OnVerifySuccess();
                if (Listener) Listener->OnPassUpdate();
                PassedAt() = Engine::Clock::UnixSeconds();
                if (_found == Found::Pending) _found = Found::Ready;
            } else if (Listener) {
                Listener->OnVerifyFail();
            }
            return;
        case CheckAnswer::Kind::UnknownType:
            Log::Warning(std::string(LOG_TAG) + "the check's answer has an unknown Type " + std::to_string(_updateType));
            return;
    }
}

bool UpdateManager::VerifyPatches() {
    if (!_patchIndexLocal) return true;
    PatchMap bad = _patchIndexLocal->VerifyPatches(ResManager::ListDownloadDir());
    if (bad.empty()) return true;
    Log::Warning(std::string(LOG_TAG) + std::to_string(bad.size()) + " installed file(s) differ from the index");
    if (!_patchIndexNew) _patchIndexNew = PatchIndex();
    _patchIndexNew->SetNewPatches(std::move(bad));
    if (Listener)
        Listener->OnFindPatchUpdate(_patchIndexNew->PatchInfo.value_or(""), _patchIndexNew->TotalPatchSize,
                                    _patchIndexNew->PatchVersion);
    OnPatchFound();
    return false;
}

void UpdateManager::OnPatchFound() {
    _found = Found::Pending;
    GotoPatchUpdate();
}

void UpdateManager::GotoPatchUpdate() {
    if (!_patchIndexNew || !_patchIndexLocal) return;
    if (_updating) {
        Log::Info(std::string(LOG_TAG) + "an update is already running");
        return;
    }
    PatchMap list = _updateType == static_cast<std::int32_t>(UpdateType::NoUpdate)
                        ? _patchIndexNew->Patches
                        : PatchIndex::FilterUpdatePatch(*_patchIndexLocal, *_patchIndexNew);
    std::string baseUrl = _patchIndexNew->PatchBaseURL.value_or("");
    // A hostile offer is refused whole, before anything in the folder changes.
    for (const auto& [name, patch] : list) {
        if (!IsSafePatchName(name)) {
            ReportFail("refused patch name: " + Printable(name));
            return;
        }
        if (!patch.NeedDelete() && !PatchUrl(baseUrl, name, patch.Version)) {
            ReportFail("no http or https download address in '" + Printable(baseUrl) + "'");
            return;
        }
    }
    _updating = true;
    _fetch = Engine::Routines::Start(this, Fetch(std::move(list), std::move(baseUrl)));
    Changed();
}

Engine::Routine UpdateManager::Fetch(PatchMap list, std::string baseUrl) {
    // Reports start after the caller's own, as they would after a download's first frame.
    co_await Engine::NextFrame();
    const auto total = static_cast<std::int32_t>(list.size());
    std::int32_t current = 0;
    for (const auto& [name, patch] : list) {
        ++current;
        if (patch.NeedDelete()) {
            if (auto error = Delete(name, patch)) {
                FailUpdate(*error);
                co_return;
            }
            if (Listener) Listener->OnPatchDownloadProgress(name, 1.0f, current, total);
            continue;
        }
        auto download = std::make_shared<Download>();
        Engine::Ref<UpdateManager> self(this);
        std::string patchName = name;
        // Straight to the temporary file, however large the patch: nothing of it waits in memory.
        Http::HttpManager::ins()->Download(
            *PatchUrl(baseUrl, name, patch.Version), ResManager::FullDownloadDir() + PartName(name),
            [download](const std::optional<std::string>& error, Engine::WebRequest&) {
                download->done = true;
                download->error = error;
            },
            [download, self, patchName, current, total](float progress) {
                UpdateManager* manager = self.Get();
                if (download->error || !manager || !manager->Listener) return;
                manager->Listener->OnPatchDownloadProgress(patchName, progress, current, total);
            },
            DownloadTimeOut(), MAX_PATCH_BYTES);
        // A named awaiter: GCC 12 destroys a temporary one with captures twice.
        auto answered = Engine::WaitUntil([download] { return download->done; });
        co_await answered;
        std::optional<std::string> error = download->error;
        if (!error) error = Install(name, patch);
        if (error) {
            FailUpdate(*error);
            co_return;
        }
    }
    FinishUpdate();
}

std::optional<std::string> UpdateManager::Install(const std::string& name, const Patch& patch) {
    const std::string dir = ResManager::FullDownloadDir();
    const std::string part = dir + PartName(name);
    std::string md5;
    try {
        md5 = MD5Util::GetMD5ForFile(part);
    } catch (const std::exception& e) {
        Engine::AtomicFile::Remove(part);
        return std::string("the download of ") + name + " cannot be read back: " + e.what();
    }
    if (!MD5Util::EqualIgnoreCase(md5, patch.MD5)) {
        Engine::AtomicFile::Remove(part);
        return "the download of " + name + " has the MD5 " + md5 + ", the offer says " + patch.MD5;
    }
    // The index names the new file before it replaces the old: a death in between leaves a file
    // that differs from the index, which the next verification repairs.
    PatchIndex before = *_patchIndexLocal;
    _patchIndexLocal->UpdatePatch(name, patch);
    if (auto error = WriteIndex()) {
        _patchIndexLocal = std::move(before);
        Engine::AtomicFile::Remove(part);
        return error;
    }
    if (auto error = Engine::AtomicFile::Commit(part, dir + name)) {
        _patchIndexLocal = std::move(before);
        WriteIndex();
        return error;
    }
    return std::nullopt;
}

std::optional<std::string> UpdateManager::Delete(const std::string& name, const Patch& patch) {
    PatchIndex before = *_patchIndexLocal;
    _patchIndexLocal->UpdatePatch(name, patch);
    if (auto error = WriteIndex()) {
        _patchIndexLocal = std::move(before);
        return error;
    }
    // Recorded first: a file left behind by a death here is one verification finds.
    return Engine::AtomicFile::Remove(ResManager::FullDownloadDir() + name);
}

std::optional<std::string> UpdateManager::WriteIndex() {
    try {
        _patchIndexLocal->WriteToFile();
    } catch (const std::exception& e) {
        return std::string("cannot write the patch index: ") + e.what();
    }
    return std::nullopt;
}

void UpdateManager::FinishUpdate() {
    _patchIndexLocal->Version = VersionCode;
    _patchIndexLocal->PatchVersion = _patchIndexNew->PatchVersion;
    if (auto error = WriteIndex()) {
        FailUpdate(*error);
        return;
    }
    ResManager::Ins()->ReadDownloadDir();
    _updating = false;
    Log::Info(std::string(LOG_TAG) + "patch set " + std::to_string(_patchIndexLocal->PatchVersion) + " is in place");
    if (Listener) Listener->OnPatchDownloadFinish();
    if (++_chainedChecks > MAX_CHAINED_CHECKS) {
        Log::Warning(std::string(LOG_TAG) + "the server keeps offering updates; the next check waits for the next start");
    } else {
        CheckUpdate();
    }
    Changed();
}

void UpdateManager::FailUpdate(const std::string& error) {
    _updating = false;
    ReportFail(error);
}

// Nothing is announced for an update that stopped; the next check offers the rest.
void UpdateManager::ReportFail(const std::string& error) {
    Log::Warning(std::string(LOG_TAG) + "the update stopped: " + error);
    _found = Found::None;
    if (Listener) Listener->OnPatchDownloadFail(error);
    Changed();
}

void UpdateManager::GoToMainUpdate() {
    if (!_mainPakIndexFromServer) return;
    Engine::Device::OpenUrl(_mainPakIndexFromServer->URL);
}

}  // namespace LumoPlugin::Update
