#include "server/BackendServer.h"

#include "server/FeedbackPage.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

namespace WordgroveServer {

namespace {

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string Trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The feedback page's ids: a udid is required, each id is bounded.
std::optional<FeedbackPage::Who> ReadWho(const HttpRequest& request) {
    FeedbackPage::Who who{request.Param("appId").value_or(""), request.Param("udid").value_or(""),
                          request.Param("uid").value_or("")};
    auto fits = [](const std::string& id) { return id.size() <= BackendApi::MAX_ID && BackendApi::IsCleanText(id); };
    if (who.udid.empty() || !fits(who.udid) || !fits(who.appId) || !fits(who.uid)) return std::nullopt;
    return who;
}

HttpResponse Html(int status, std::string body, const std::string& nonce = "") {
    std::string policy = "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'";
    if (!nonce.empty()) policy += "; script-src 'nonce-" + nonce + "'; connect-src 'self'";
    return {status, "text/html; charset=utf-8", std::move(body),
            {{"Cache-Control", "no-store"}, {"Content-Security-Policy", policy}, {"X-Content-Type-Options", "nosniff"}}};
}

HttpResponse Json(const ApiAnswer& answer) { return {answer.status, "application/json", answer.body, {}}; }

HttpResponse NotFound() { return {404, "text/plain", "Not found\n", {}}; }

HttpSettings WithBodyLimit(HttpSettings http) {
    http.maxBody = BackendServer::MAX_BODY;
    return http;
}

}  // namespace

BackendServer::BackendServer(BackendStore& store, BackendSettings settings, UpdateSettings updates, HttpSettings http)
    : _store(store), _settings(std::move(settings)), _api(_store, _settings, UnixNow), _updates(std::move(updates)),
      _http(WithBodyLimit(std::move(http)), [this](const HttpRequest& request) { return Handle(request); }) {}

int BackendServer::Bind(const std::string& host, int port) {
    int bound = _http.Bind(host, port);
    if (bound > 0) _updates.Reached(_http.Secure() ? "https" : "http", host, bound);
    return bound;
}

bool BackendServer::Listen() { return _http.Listen(); }

void BackendServer::Stop() { _http.Stop(); }

HttpResponse BackendServer::Handle(const HttpRequest& request) {
    // The browser game's page calls the game's API and downloads from an origin of its own.
    // These answers carry no cookie and the requests need none, so any page may read them; a
    // browser's preflight is answered too. The feedback pages stay the server's own.
    const std::string& path = request.path;
    bool forPages = path == "/api" || path == "/api/update/check" || path.starts_with("/PatchDownload/");
    if (!forPages) return Answer(request);
    HttpResponse response;
    if (request.method == "OPTIONS") {
        response = {204, "text/plain", "", {{"Access-Control-Allow-Methods", "GET, POST"},
                                            {"Access-Control-Allow-Headers", "Content-Type"},
                                            {"Access-Control-Max-Age", "600"}}};
    } else {
        response = Answer(request);
    }
    response.headers.emplace_back("Access-Control-Allow-Origin", "*");
    return response;
}

HttpResponse BackendServer::Answer(const HttpRequest& request) {
    const std::string& path = request.path;
    bool post = request.method == "POST";
    if (path == "/api" && post) {
        try {
            return Json(_api.Handle(request.Param("A"), request.Param("P")));
        } catch (const std::exception& error) {
            // The store is away (a database restarting): the client keeps its records and sends them again.
            std::fprintf(stderr, "POST /api: %s\n", error.what());
            HttpResponse busy = Json({503, BackendApi::Error("Server busy, try again")});
            busy.headers.emplace_back("Retry-After", "2");
            return busy;
        }
    }
    if (path == "/api/update/check" && post) return Json(_updates.Check(request.Param("P"), request.host));
    if (path.starts_with("/PatchDownload/") && request.method == "GET") {
        std::string name = path.substr(std::string_view("/PatchDownload/").size());
        auto file = name.find('/') == std::string::npos ? _updates.DownloadPath(name) : std::nullopt;
        std::string body;
        if (file) {
            std::ifstream in(*file, std::ios::binary);
            body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) file.reset();
        }
        if (!file) return {404, "text/plain", "No such patch\n", {}};
        return {200, "application/octet-stream", std::move(body), {}};
    }
    if (path == "/feedback" || path == "/feedback/read") return Feedback(request);
    return NotFound();
}

HttpResponse BackendServer::Feedback(const HttpRequest& request) {
    auto who = ReadWho(request);
    if (request.path == "/feedback" && request.method == "GET") {
        if (!who) return Html(400, "<!DOCTYPE html><p>This page needs a device id.</p>\n");
        FeedbackPage::Secrets secrets{FeedbackPage::RandomToken(), FeedbackPage::RandomToken()};
        return Html(200, FeedbackPage::Render(*who, _store.ReadFeedback(who->udid), secrets), secrets.scriptNonce);
    }
    if (request.method != "POST") return {405, "text/plain", "Method not allowed\n", {{"Allow", request.path == "/feedback" ? "GET, POST" : "POST"}}};
    if (request.path == "/feedback/read") {
        auto upTo = request.Param("upTo");
        std::int64_t id = 0;
        if (!who || !upTo || upTo->empty() || upTo->size() > 18 || upTo->find_first_not_of("0123456789") != std::string::npos)
            return Html(400, "<!DOCTYPE html><p>Which answers?</p>\n");
        id = std::stoll(*upTo);
        _store.MarkAnswersRead(who->udid, id);
        HttpResponse back = Html(303, "");
        back.headers.emplace_back("Location", FeedbackPage::Address(*who));
        return back;
    }
    std::string message = Trimmed(request.Param("message").value_or(""));
    std::string key = request.Param("key").value_or("");
    if (!who || message.empty() || message.size() > FeedbackPage::MAX_MESSAGE || !BackendApi::IsCleanText(message) ||
        !FeedbackPage::IsFormKey(key))
        return Html(400, "<!DOCTYPE html><p>The message is empty or too long.</p>\n");
    _store.AddFeedback({who->appId, who->udid, who->uid, message, key}, UnixNow());
    HttpResponse back = Html(303, "");
    back.headers.emplace_back("Location", FeedbackPage::Address(*who));
    return back;
}

}  // namespace WordgroveServer
