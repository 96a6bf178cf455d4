#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace WordgroveServer {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // percent-decoded, without the query
    std::string host;    // the Host header as sent
    // The query's fields, then a form body's (application/x-www-form-urlencoded), decoded.
    std::vector<std::pair<std::string, std::string>> params;

    // The first field of that name.
    std::optional<std::string> Param(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpSettings {
    // Both set: HTTPS with this certificate chain and private key (PEM files).
    std::string certFile, keyFile;
    std::size_t maxBody = 1 << 20;
    std::size_t maxHeader = 16 * 1024;
    // A kept-alive connection may wait this long for its next request; a request, once its
    // first byte came, has this long to arrive whole (header and body): a client that trickles
    // bytes holds a socket for at most that, never a thread.
    std::chrono::milliseconds idleTimeout{30000};
    std::chrono::milliseconds requestTimeout{10000};
    // Threads that run the handler (it may wait for the database); 0: chosen from the cores.
    int workers = 0;
    // Connections open at once; past it a new one is closed at once. 0: from the open-file limit.
    std::size_t maxConnections = 0;
};

// An event-driven HTTP/1.1 server (Boost.Beast over Asio): a few threads read and write every
// connection, so slow or idle clients cost a socket each; the handler runs on a pool of its own.
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Throws std::runtime_error when the certificate or key cannot be used.
    HttpServer(HttpSettings settings, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Port 0 picks a free one; returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it was never bound.
    bool Listen();
    // From any thread, also before Listen.
    void Stop();
    bool Secure() const;

    struct Impl;  // the sockets' side, shared with the connections in the .cpp

private:
    std::unique_ptr<Impl> _impl;
};

// Percent-decoding; `plusIsSpace` for form and query fields.
std::string UrlDecode(const std::string& text, bool plusIsSpace);
// "a=1&b=x%20y" to its fields, decoded, in order.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& text);

}  // namespace WordgroveServer
