#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace TestSupport {

struct HttpRequestRecord {
    std::string method;
    std::string target;  // path and query as sent
    std::string headers;  // raw header block
    std::string body;
};

// One accepted connection; a handler writes the raw answer to it.
class HttpConnection {
public:
    HttpConnection(int socket, const std::atomic<bool>& stopping) : _socket(socket), _stopping(stopping) {}
    bool Send(std::string_view bytes);
    // False when the server stopped while waiting.
    bool Wait(std::chrono::milliseconds delay);

private:
    int _socket;
    const std::atomic<bool>& _stopping;
};

// An HTTP/1.1 server on 127.0.0.1 at an ephemeral port, one thread per
// connection, one request per connection. Unrouted paths answer 404.
class TestHttpServer {
public:
    using Handler = std::function<void(const HttpRequestRecord&, HttpConnection&)>;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const;

    // Routes match the path without its query.
    void Route(const std::string& path, Handler handler);
    void Fixed(const std::string& path, int status, std::string body, std::string contentType = "text/plain");
    // Headers at once, then the body after `delay`.
    void Slow(const std::string& path, std::chrono::milliseconds delay, std::string body);
    // Declares `declared` bytes but sends `body` and closes.
    void WrongLength(const std::string& path, std::size_t declared, std::string body);
    // `size` bytes of a repeating pattern, sent in chunks.
    void Large(const std::string& path, std::size_t size);

    std::vector<HttpRequestRecord> Requests() const;
    static std::string Answer(int status, std::string_view body, std::string_view contentType = "text/plain");
    static std::string LargeBody(std::size_t size);

private:
    void AcceptLoop();
    void Serve(int socket);

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptThread;
    mutable std::mutex _mutex;
    std::map<std::string, Handler> _routes;
    std::vector<HttpRequestRecord> _requests;
    std::vector<std::thread> _workers;
};

// A form field of an urlencoded body, decoded; empty when the body has none.
std::string FormField(const std::string& body, const std::string& name);

}  // namespace TestSupport
