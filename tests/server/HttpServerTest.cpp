#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpServer.h"

namespace WordgroveServer {
namespace {

using namespace std::chrono_literals;

// A raw connection, for what no well-behaved client sends.
class Socket {
public:
    explicit Socket(int port) : _fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect failed");
    }
    ~Socket() { close(_fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool Send(const std::string& bytes) { return send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()); }
    // What arrives until `until` is in it, the server closes, or the time is up.
    std::string Read(std::chrono::milliseconds limit, const std::string& until = "") {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && (until.empty() || _in.find(until) == std::string::npos)) {
            pollfd p{_fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            ssize_t n = recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                _closed = true;
                break;
            }
            _in.append(buffer, static_cast<std::size_t>(n));
        }
        return _in;
    }
    bool Closed() const { return _closed; }

private:
    int _fd;
    std::string _in;
    bool _closed = false;
};

// An HttpServer in this process, on a free loopback port, that answers with what it was asked.
class HttpServerTest : public ::testing::Test {
protected:
    void Start(HttpSettings settings) {
        _server = std::make_unique<HttpServer>(settings, [](const HttpRequest& request) {
            if (request.path == "/throw") throw std::runtime_error("handler failed");
            std::string body = request.method + " " + request.path;
            for (const auto& [key, value] : request.params) body += " [" + key + "=" + value + "]";
            return HttpResponse{200, "text/plain", body, {}};
        });
        port = _server->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        _thread = std::thread([this] { _server->Listen(); });
    }
    void TearDown() override {
        if (!_server) return;
        _server->Stop();
        _thread.join();
    }
    static HttpSettings Quick() {
        HttpSettings settings;
        settings.idleTimeout = 300ms;
        settings.requestTimeout = 300ms;
        settings.workers = 2;
        return settings;
    }

    int port = 0;

private:
    std::unique_ptr<HttpServer> _server;
    std::thread _thread;
};

TEST_F(HttpServerTest, QueriesFormsAndPathsAreDecoded) {
    Start(Quick());
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Post("/a%20b/PatchDownload/UI_!_x?q=1%2B1&empty=&q=2", "A=Client.Report&P=%7B%22x%22%3A+1%7D&flag",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "POST /a b/PatchDownload/UI_!_x [q=1+1] [empty=] [q=2] [A=Client.Report] [P={\"x\": 1}] [flag=]");
    // A body of another type is no form.
    EXPECT_EQ(client.Post("/x", "A=1", "text/plain")->body, "POST /x");

    struct Case {
        std::string in;
        bool plus;
        std::string out;
    } cases[] = {{"%41%62c", false, "Abc"}, {"a+b", true, "a b"}, {"a+b", false, "a+b"}, {"100%", true, "100%"},
                 {"%zz%4", true, "%zz%4"}, {"%2e%2E%2F", false, "../"}, {"%00", false, std::string(1, '\0')}};
    for (const auto& c : cases) EXPECT_EQ(UrlDecode(c.in, c.plus), c.out) << c.in;
}

TEST_F(HttpServerTest, SlowAndIdleConnectionsHoldNoThreadAndAreClosedAtTheirDeadline) {
    Start(Quick());
    // A hundred connections that send a header byte by byte, and twenty that send nothing.
    std::vector<std::unique_ptr<Socket>> slow, idle;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<Socket>(port));
        slow.back()->Send("POST /api HTTP/1.1\r\nHost: x\r\n");
    }
    for (int i = 0; i < 20; ++i) idle.push_back(std::make_unique<Socket>(port));
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        while (trickling) {
            for (auto& s : slow) s->Send("X");
            std::this_thread::sleep_for(20ms);
        }
    });
    // Two worker threads, and every request still gets its answer.
    httplib::Client client("127.0.0.1", port);
    for (int i = 0; i < 20; ++i) {
        auto answer = client.Get("/ok");
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->body, "GET /ok");
    }
    // The deadline is a few tenths of a second; a generous wait for every one to be closed.
    for (auto& s : slow) s->Read(5s);
    for (auto& s : idle) s->Read(5s);
    trickling = false;
    trickle.join();
    int open = 0;
    for (auto& s : slow) open += !s->Closed();
    for (auto& s : idle) open += !s->Closed();
    EXPECT_EQ(open, 0);
}

TEST_F(HttpServerTest, OversizedAndMalformedRequestsAreAnsweredAndClosed) {
    HttpSettings settings = Quick();
    settings.maxBody = 1000;
    Start(settings);
    struct Case {
        std::string request;
        const char* status;
    } cases[] = {
        {"POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: 1001\r\n\r\n", "HTTP/1.1 413"},
        {"POST /api HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n3e9\r\n" + std::string(1001, 'a') + "\r\n0\r\n\r\n",
         "HTTP/1.1 413"},
        {"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'b') + "\r\n\r\n", "HTTP/1.1 431"},
        {"NOT HTTP AT ALL\r\n\r\n", "HTTP/1.1 400"},
        {"POST /api HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'a'), "HTTP/1.1 200"},
    };
    for (const auto& c : cases) {
        Socket s(port);
        s.Send(c.request);
        std::string answer = s.Read(5s, "\r\n\r\n");
        EXPECT_EQ(answer.substr(0, 12), c.status) << c.request.substr(0, 60);
    }
}

TEST_F(HttpServerTest, KeptAliveConnectionsTakePipelinedRequestsAndWaitForContinue) {
    Start(Quick());
    Socket s(port);
    s.Send("GET /one HTTP/1.1\r\nHost: x\r\n\r\nGET /two HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string both = s.Read(5s, "GET /two");
    ASSERT_NE(both.find("GET /two"), std::string::npos) << both;
    EXPECT_LT(both.find("GET /one"), both.find("GET /two"));

    // A client that asks before it sends its body.
    s.Send("POST /form HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: 3\r\nExpect: 100-continue\r\n\r\n");
    ASSERT_NE(s.Read(5s, "100 Continue").find("HTTP/1.1 100 Continue"), std::string::npos);
    s.Send("a=1");
    EXPECT_NE(s.Read(5s, "[a=1]").find("POST /form [a=1]"), std::string::npos);
    EXPECT_FALSE(s.Closed());
}

TEST_F(HttpServerTest, AFailingHandlerGetsAnErrorAnswerAndTheServerServesOn) {
    Start(Quick());
    httplib::Client client("127.0.0.1", port);
    auto failed = client.Get("/throw");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(client.Get("/after")->body, "GET /after");
}

TEST_F(HttpServerTest, PastItsConnectionLimitANewConnectionIsClosedAndTheLimitFreesAgain) {
    HttpSettings settings = Quick();
    settings.maxConnections = 4;
    settings.idleTimeout = 10s;
    Start(settings);
    std::vector<std::unique_ptr<Socket>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<Socket>(port));
        held.back()->Send("GET /held HTTP/1.1\r\nHost: x\r\n\r\n");
        ASSERT_NE(held.back()->Read(5s, "GET /held").find("GET /held"), std::string::npos);
    }
    Socket refused(port);
    refused.Read(5s);
    EXPECT_TRUE(refused.Closed());
    held.pop_back();
    httplib::Client client("127.0.0.1", port);
    std::string body;
    for (auto end = std::chrono::steady_clock::now() + 5s; body.empty() && std::chrono::steady_clock::now() < end;) {
        if (auto answer = client.Get("/again")) body = answer->body;
        else std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(body, "GET /again");
}

}  // namespace
}  // namespace WordgroveServer
