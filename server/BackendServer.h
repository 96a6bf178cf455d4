#pragma once

#include <memory>
#include <string>

#include "server/BackendApi.h"
#include "server/BackendSettings.h"
#include "server/BackendStore.h"
#include "server/UpdateService.h"

namespace httplib {
class Server;
}

namespace WordgroveServer {

// wordgrove-server's HTTP side: POST /api, GET and POST /feedback, the update check and the patch
// downloads, on cpp-httplib's thread pool.
class BackendServer {
public:
    static constexpr std::size_t MAX_BODY = 1 << 20;
    static constexpr int DEFAULT_PORT = 8765;

    BackendServer(BackendStore& store, BackendSettings settings, UpdateSettings updates = {});
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Port 0 picks a free one; returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not.
    bool Listen();
    void Stop();

private:
    void Route();

    BackendStore& _store;
    BackendSettings _settings;
    BackendApi _api;
    UpdateService _updates;
    std::unique_ptr<httplib::Server> _http;
};

}  // namespace WordgroveServer
