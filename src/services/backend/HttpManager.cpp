#include "services/backend/HttpManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace LumoPlugin::Http {

using Engine::Log;

HttpManager* HttpManager::ins() {
    if (Instance()) return Instance();
    Engine::Object* object = Engine::Object::Create(OBJECT_NAME);
    object->GetWorld()->DontDestroyOnLoad(object);
    return object->AddComponent<HttpManager>();
}

void HttpManager::Awake() {
    if (Instance() && Instance() != this) Log::Warning("[HttpManager] a second manager replaces the first");
    Instance() = this;
}

void HttpManager::OnDestroy() {
    auto pending = std::move(_requests);
    _requests.clear();
    for (auto& record : pending) {
        record.request->Abort();
        Answer(record, std::string(ABORTED_ERROR));
    }
    if (Instance() == this) Instance() = nullptr;
}

void HttpManager::Post(const std::string& url, const Engine::WebRequest::Form& form, OnHttpResponse onResponse,
                       OnProgress onProgress, double timeOut, std::uint64_t maxBytes) {
    Track(Engine::WebRequest::Post(url, form), std::move(onResponse), std::move(onProgress), timeOut, maxBytes);
}

void HttpManager::Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress, double timeOut,
                      std::uint64_t maxBytes) {
    Track(Engine::WebRequest::Get(url), std::move(onResponse), std::move(onProgress), timeOut, maxBytes);
}

void HttpManager::Download(const std::string& url, const std::string& filePath, OnHttpResponse onResponse,
                           OnProgress onProgress, double timeOut, std::uint64_t maxBytes) {
    Track(Engine::WebRequest::Download(url, filePath), std::move(onResponse), std::move(onProgress), timeOut, maxBytes);
}

void HttpManager::Track(std::shared_ptr<Engine::WebRequest> request, OnHttpResponse onResponse,
                        OnProgress onProgress, double timeOut, std::uint64_t maxBytes) {
    request->SetMaxResponseBytes(maxBytes);
    request->Send();
    _requests.push_back({std::move(request), std::move(onResponse), std::move(onProgress),
                         Engine::Time::RealtimeSinceStartup(), timeOut});
}

void HttpManager::Update() {
    const double now = Engine::Time::RealtimeSinceStartup();
    // Answers may start new requests; those join the list after the walk.
    auto walking = std::move(_requests);
    _requests.clear();
    std::vector<HttpRequest> kept;
    for (auto& record : walking) {
        if (!record.request->IsDone()) {
            if (record.TimeOut > 0 && now - record.AddTime >= record.TimeOut) {
                // Aborting frees the connection; the caller hears of the time-out only.
                record.request->Abort();
                Answer(record, std::string(TIMEOUT_ERROR));
                continue;
            }
            kept.push_back(std::move(record));
            Progress(kept.back());
            continue;
        }
        const std::string& error = record.request->Error();
        Answer(record, error.empty() ? std::nullopt : std::optional<std::string>(error));
        Progress(record);
    }
    for (auto& added : _requests) kept.push_back(std::move(added));
    _requests = std::move(kept);
}

void HttpManager::Answer(HttpRequest& record, const std::optional<std::string>& error) {
    auto onDone = std::move(record.onDone);
    record.onDone = nullptr;
    if (!onDone) return;
    try {
        onDone(error, *record.request);
    } catch (const std::exception& e) {
        Log::Error("[HttpManager] the answer to " + record.request->Url() + " threw: " + e.what());
    }
}

void HttpManager::Progress(HttpRequest& record) {
    if (!record.onProgress) return;
    try {
        record.onProgress(record.request->DownloadProgress());
    } catch (const std::exception& e) {
        Log::Error("[HttpManager] progress of " + record.request->Url() + " threw: " + e.what());
    }
}

}  // namespace LumoPlugin::Http
