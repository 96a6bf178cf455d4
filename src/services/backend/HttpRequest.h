#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/WebRequest.h"

namespace LumoPlugin::Http {

// Called once per request: no error on success, else the platform's error text or "TimeOut".
using OnHttpResponse = std::function<void(const std::optional<std::string>& error, Engine::WebRequest& request)>;
// 0 to 1.
using OnProgress = std::function<void(float progress)>;

// A request the manager walks every frame until it finishes or times out.
struct HttpRequest {
    std::shared_ptr<Engine::WebRequest> request;
    OnHttpResponse onDone;
    OnProgress onProgress;
    double AddTime = 0;  // real time since start-up when it was made, seconds
    double TimeOut = 0;  // seconds; 0 or less waits for ever
};

}  // namespace LumoPlugin::Http
