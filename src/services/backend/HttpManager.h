#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RunValue.h"
#include "services/backend/HttpRequest.h"

namespace LumoPlugin::Http {

// Form POSTs and GETs with time-outs, walked once a frame on the main thread.
// Lives on the hidden persistent object "HttpManager(Auto)", made on first use.
class HttpManager : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "HttpManager(Auto)";
    static constexpr const char* TIMEOUT_ERROR = "TimeOut";
    static constexpr const char* ABORTED_ERROR = "Request aborted";
    static constexpr double DEFAUT_TIMEOUT = 20;

    // The live manager, made in the current world when there is none.
    static HttpManager* ins();
    static HttpManager* Existing() { return Instance(); }

    // maxBytes bounds the answer (0 takes any size); a longer one fails with the platform's error.
    void Post(const std::string& url, const Engine::WebRequest::Form& form, OnHttpResponse onResponse,
              OnProgress onProgress, double timeOut, std::uint64_t maxBytes = 0);
    void SimplePost(const std::string& url, const Engine::WebRequest::Form& form, OnHttpResponse onResponse,
                    OnProgress onProgress = {}) {
        Post(url, form, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
    }
    void Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress, double timeOut,
             std::uint64_t maxBytes = 0);
    void SimpleGet(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress = {}) {
        Get(url, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
    }
    // A GET whose body goes to filePath as it arrives (WebRequest::Download); the answer's
    // request holds no body.
    void Download(const std::string& url, const std::string& filePath, OnHttpResponse onResponse,
                  OnProgress onProgress, double timeOut, std::uint64_t maxBytes = 0);

    std::size_t PendingCount() const { return _requests.size(); }

protected:
    void Awake() override;
    void Update() override;
    // Requests still running are answered with ABORTED_ERROR, so no caller waits for ever.
    void OnDestroy() override;

private:
    void Track(std::shared_ptr<Engine::WebRequest> request, OnHttpResponse onResponse, OnProgress onProgress,
               double timeOut, std::uint64_t maxBytes);
    static void Answer(HttpRequest& record, const std::optional<std::string>& error);
    static void Progress(HttpRequest& record);

    std::vector<HttpRequest> _requests;
    static HttpManager*& Instance() { return Engine::RunValue<HttpManager, HttpManager*>::Get(); }
};

}  // namespace LumoPlugin::Http
