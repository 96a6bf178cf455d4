#include "server/BackendServer.h"

#include "server/FeedbackPage.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <thread>

namespace WordgroveServer {

namespace {

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> Param(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) return std::nullopt;
    return request.get_param_value(name);
}

std::string Trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The feedback page's ids: a udid is required, each id is bounded.
std::optional<FeedbackPage::Who> ReadWho(const httplib::Request& request) {
    FeedbackPage::Who who{Param(request, "appId").value_or(""), Param(request, "udid").value_or(""),
                          Param(request, "uid").value_or("")};
    if (who.udid.empty() || who.udid.size() > BackendApi::MAX_ID || who.appId.size() > BackendApi::MAX_ID ||
        who.uid.size() > BackendApi::MAX_ID)
        return std::nullopt;
    return who;
}

void Html(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    response.set_content(body, "text/html; charset=utf-8");
}

}  // namespace

BackendServer::BackendServer(BackendStore& store, BackendSettings settings, UpdateSettings updates)
    : _store(store), _settings(std::move(settings)), _api(_store, _settings, UnixNow), _updates(std::move(updates)),
      _http(std::make_unique<httplib::Server>()) {
    unsigned threads = std::max(8u, std::thread::hardware_concurrency());
    _http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Address reuse lets a restarted server take its port back at once; port sharing stays off,
    // so a second server on the same port fails instead of splitting the traffic.
    _http->set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Answers are small and go at once; Nagle's wait would add tens of milliseconds to each.
    _http->set_tcp_nodelay(true);
    _http->set_payload_max_length(MAX_BODY);
    _http->set_keep_alive_max_count(1000);
    // An idle connection holds a worker; a short wait also keeps a stop prompt.
    _http->set_keep_alive_timeout(1);
    _http->set_read_timeout(10, 0);
    _http->set_write_timeout(10, 0);
    Route();
}

BackendServer::~BackendServer() = default;

void BackendServer::Route() {
    _http->Post("/api", [this](const httplib::Request& request, httplib::Response& response) {
        ApiAnswer answer = _api.Handle(Param(request, "A"), Param(request, "P"));
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
    });
    _http->Post("/api/update/check", [this](const httplib::Request& request, httplib::Response& response) {
        ApiAnswer answer = _updates.Check(Param(request, "P"), request.get_header_value("Host"));
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
    });
    _http->Get(R"(/PatchDownload/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        auto path = _updates.DownloadPath(request.matches[1]);
        std::string body;
        if (path) {
            std::ifstream in(*path, std::ios::binary);
            body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) path.reset();
        }
        if (!path) {
            response.status = 404;
            response.set_content("No such patch\n", "text/plain");
            return;
        }
        response.set_content(body, "application/octet-stream");
    });
    _http->Get("/feedback", [this](const httplib::Request& request, httplib::Response& response) {
        auto who = ReadWho(request);
        if (!who) return Html(response, 400, "<!DOCTYPE html><p>This page needs a device id.</p>\n");
        Html(response, 200, FeedbackPage::Render(*who, _store.OpenFeedback(who->udid)));
    });
    _http->Post("/feedback", [this](const httplib::Request& request, httplib::Response& response) {
        auto who = ReadWho(request);
        std::string message = Trimmed(Param(request, "message").value_or(""));
        if (!who || message.empty() || message.size() > FeedbackPage::MAX_MESSAGE)
            return Html(response, 400, "<!DOCTYPE html><p>The message is empty or too long.</p>\n");
        _store.AddFeedback(who->appId, who->udid, who->uid, message, UnixNow());
        response.set_redirect(FeedbackPage::Address(*who), 303);
    });
    _http->set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr e) {
        std::string what = "unknown error";
        try {
            if (e) std::rethrow_exception(e);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        std::fprintf(stderr, "%s %s failed: %s\n", request.method.c_str(), request.path.c_str(), what.c_str());
        response.status = 500;
        response.set_content(BackendApi::Error("Server error"), "application/json");
    });
}

int BackendServer::Bind(const std::string& host, int port) {
    if (port == 0) return _http->bind_to_any_port(host);
    return _http->bind_to_port(host, port) ? port : -1;
}

bool BackendServer::Listen() { return _http->listen_after_bind(); }

void BackendServer::Stop() { _http->stop(); }

}  // namespace WordgroveServer
