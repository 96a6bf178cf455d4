#pragma once

#include <string>

#include "server/BackendApi.h"
#include "server/BackendSettings.h"
#include "server/BackendStore.h"
#include "server/HttpServer.h"
#include "server/UpdateService.h"

namespace WordgroveServer {

// wordgrove-server's HTTP side: POST /api, GET and POST /feedback, the update check and the patch
// downloads, on the event-driven HttpServer.
class BackendServer {
public:
    static constexpr std::size_t MAX_BODY = 1 << 20;
    static constexpr int DEFAULT_PORT = 8765;

    // Throws std::runtime_error when the certificate or key of `http` cannot be used.
    BackendServer(BackendStore& store, BackendSettings settings, UpdateSettings updates = {}, HttpSettings http = {});

    // Port 0 picks a free one; returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not.
    bool Listen();
    void Stop();
    bool Secure() const { return _http.Secure(); }

private:
    HttpResponse Handle(const HttpRequest& request);
    HttpResponse Answer(const HttpRequest& request);  // Handle without the cross-origin headers
    HttpResponse Feedback(const HttpRequest& request);

    BackendStore& _store;
    BackendSettings _settings;
    BackendApi _api;
    UpdateService _updates;
    HttpServer _http;
};

}  // namespace WordgroveServer
