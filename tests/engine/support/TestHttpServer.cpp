#include "engine/support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace TestSupport {

namespace {
const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

std::size_t ContentLength(const std::string& headers) {
    std::string lower;
    for (char c : headers) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    auto at = lower.find("\ncontent-length:");
    if (at == std::string::npos) return 0;
    return std::strtoul(lower.c_str() + at + 16, nullptr, 10);
}
}  // namespace

bool HttpConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t sent = ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool HttpConnection::Wait(std::chrono::milliseconds delay) {
    auto end = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < end) {
        if (_stopping) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !_stopping;
}

TestHttpServer::TestHttpServer() {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_listener < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listener, 64) != 0)
        throw std::runtime_error("bind or listen failed");
    socklen_t length = sizeof address;
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _acceptThread = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    _stopping = true;
    ::shutdown(_listener, SHUT_RDWR);
    _acceptThread.join();
    ::close(_listener);
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        workers.swap(_workers);
    }
    for (auto& worker : workers) worker.join();
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void TestHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(_mutex);
    _routes[path] = std::move(handler);
}

std::string TestHttpServer::Answer(int status, std::string_view body, std::string_view contentType) {
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Type: " + std::string(contentType) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + std::string(body);
}

std::string TestHttpServer::LargeBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
}

void TestHttpServer::Fixed(const std::string& path, int status, std::string body, std::string contentType) {
    Route(path, [=](const HttpRequestRecord&, HttpConnection& c) { c.Send(Answer(status, body, contentType)); });
}

void TestHttpServer::Slow(const std::string& path, std::chrono::milliseconds delay, std::string body) {
    Route(path, [=](const HttpRequestRecord&, HttpConnection& c) {
        std::string answer = Answer(200, body);
        std::string head = answer.substr(0, answer.size() - body.size());
        if (!c.Send(head) || !c.Wait(delay)) return;
        c.Send(body);
    });
}

void TestHttpServer::WrongLength(const std::string& path, std::size_t declared, std::string body) {
    Route(path, [=](const HttpRequestRecord&, HttpConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(declared) + "\r\nConnection: close\r\n\r\n" + body);
    });
}

void TestHttpServer::Large(const std::string& path, std::size_t size) {
    Route(path, [=](const HttpRequestRecord&, HttpConnection& c) {
        std::string body = LargeBody(size);
        std::string answer = Answer(200, body, "application/octet-stream");
        for (std::size_t at = 0; at < answer.size(); at += 64 * 1024)
            if (!c.Send(std::string_view(answer).substr(at, 64 * 1024))) return;
    });
}

std::vector<HttpRequestRecord> TestHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

void TestHttpServer::AcceptLoop() {
    while (!_stopping) {
        int socket = ::accept(_listener, nullptr, nullptr);
        if (socket < 0) {
            if (_stopping) return;
            continue;
        }
        std::lock_guard lock(_mutex);
        _workers.emplace_back([this, socket] { Serve(socket); });
    }
}

void TestHttpServer::Serve(int socket) {
    std::string received;
    char buffer[8192];
    std::size_t headerEnd = std::string::npos;
    HttpRequestRecord request;
    // Read the head, then as much body as it declares; give up when the server stops.
    while (!_stopping) {
        pollfd pending{socket, POLLIN, 0};
        if (::poll(&pending, 1, 20) <= 0) continue;
        ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
        if (headerEnd == std::string::npos) headerEnd = received.find("\r\n\r\n");
        if (headerEnd != std::string::npos &&
            received.size() >= headerEnd + 4 + ContentLength(received.substr(0, headerEnd + 2)))
            break;
    }
    if (headerEnd == std::string::npos || _stopping) {
        ::close(socket);
        return;
    }
    std::string head = received.substr(0, headerEnd + 2);
    std::size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    std::size_t firstSpace = requestLine.find(' ');
    std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.headers = head.substr(lineEnd + 2);
    request.body = received.substr(headerEnd + 4);

    Handler handler;
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(request);
        auto it = _routes.find(request.target.substr(0, request.target.find('?')));
        if (it != _routes.end()) handler = it->second;
    }
    HttpConnection connection(socket, _stopping);
    if (handler)
        handler(request, connection);
    else
        connection.Send(Answer(404, "no route"));
    ::shutdown(socket, SHUT_WR);
    ::close(socket);
}

std::string FormField(const std::string& body, const std::string& name) {
    auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(text[i] == '+' ? ' ' : text[i]);
            }
        }
        return out;
    };
    for (std::size_t at = 0; at < body.size();) {
        std::size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(at, end - at);
        std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) return eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        at = end + 1;
    }
    return {};
}

}  // namespace TestSupport
