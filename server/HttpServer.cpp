#include "server/HttpServer.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

namespace WordgroveServer {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::size_t OpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    // Every connection is a file: take what the system allows this process.
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

}  // namespace

std::optional<std::string> HttpRequest::Param(const std::string& name) const {
    for (const auto& [key, value] : params)
        if (key == name) return value;
    return std::nullopt;
}

std::string UrlDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        int high = 0, low = 0;
        if (c == '%' && i + 2 < text.size() && (high = HexValue(text[i + 1])) >= 0 && (low = HexValue(text[i + 2])) >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string_view field(text.data() + start, end - start);
        if (!field.empty()) {
            std::size_t equals = field.find('=');
            std::string key(field.substr(0, equals));
            std::string value(equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1));
            fields.emplace_back(UrlDecode(key, true), UrlDecode(value, true));
        }
        start = end + 1;
    }
    return fields;
}

struct HttpServer::Impl {
    HttpSettings settings;
    Handler handler;
    std::size_t maxConnections = 0;
    std::atomic<std::size_t> open{0};
    std::atomic<bool> stopping{false};
    std::atomic<std::int64_t> lastRefusal{0};
    bool bound = false;
    std::optional<ssl::context> tls;
    net::io_context io;
    tcp::acceptor acceptor{io};
    net::steady_timer retry{io};
    std::unique_ptr<net::thread_pool> workers;

    void Accept();
    void Admit(tcp::socket socket);
    HttpResponse Run(const HttpRequest& request) const;
};

namespace {

// One connection: header, body, handler on the pool, answer, and again while kept alive. Only
// one operation is pending at a time, on the connection's own strand.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(HttpServer::Impl& server, Stream stream) : _server(server), _stream(std::move(stream)) {}
    ~Session() { --_server.open; }

    void Start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            WaitForRequest();
        } else {
            Tcp().expires_after(_server.settings.requestTimeout);
            _stream.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (ec) return self->Close();
                self->WaitForRequest();
            });
        }
    }

private:
    beast::tcp_stream& Tcp() { return beast::get_lowest_layer(_stream); }

    void WaitForRequest() {
        if (_buffer.size() > 0) return ReadHeader();
        Tcp().expires_after(_server.settings.idleTimeout);
        _stream.async_read_some(_buffer.prepare(4096), [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
            if (ec) return self->Close();
            self->_buffer.commit(n);
            self->ReadHeader();
        });
    }

    void ReadHeader() {
        _parser.emplace();
        _parser->header_limit(static_cast<std::uint32_t>(_server.settings.maxHeader));
        _parser->body_limit(_server.settings.maxBody);
        // One deadline for the whole request, from its first byte.
        Tcp().expires_after(_server.settings.requestTimeout);
        http::async_read_header(_stream, _buffer, *_parser, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Refuse(ec);
            auto& request = self->_parser->get();
            if (request.version() >= 11 && StartsWithNoCase(View(request[http::field::expect]), "100-continue")) {
                auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, request.version());
                http::async_write(self->_stream, *go, [self, go](beast::error_code ec, std::size_t) {
                    if (ec) return self->Close();
                    self->ReadBody();
                });
                return;
            }
            self->ReadBody();
        });
    }

    void ReadBody() {
        http::async_read(_stream, _buffer, *_parser, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Refuse(ec);
            self->Handle();
        });
    }

    // A request that cannot be read: an answer when it is the client's fault, else just the close.
    void Refuse(beast::error_code ec) {
        if (ec == http::error::body_limit) return Answer({413, "text/plain", "Request body too large\n", {}}, false);
        if (ec == http::error::header_limit) return Answer({431, "text/plain", "Request header too large\n", {}}, false);
        // Beast's own errors are about the message; the others (time-out, reset, end) about the connection.
        bool malformed = ec.category() == make_error_code(http::error::bad_method).category() &&
                         ec != http::error::end_of_stream && ec != http::error::partial_message &&
                         ec != http::error::short_read;
        if (malformed) return Answer({400, "text/plain", "Bad request\n", {}}, false);
        Close();
    }

    void Handle() {
        auto& message = _parser->get();
        HttpRequest request;
        request.method = std::string(View(message.method_string()));
        std::string_view target = View(message.target());
        std::size_t query = target.find('?');
        request.path = UrlDecode(std::string(target.substr(0, query)), false);
        if (query != std::string_view::npos) request.params = ParseForm(std::string(target.substr(query + 1)));
        request.host = std::string(View(message[http::field::host]));
        if (StartsWithNoCase(View(message[http::field::content_type]), "application/x-www-form-urlencoded")) {
            auto form = ParseForm(message.body());
            request.params.insert(request.params.end(), std::make_move_iterator(form.begin()), std::make_move_iterator(form.end()));
        }
        bool keepAlive = message.keep_alive();
        _version = message.version();
        _parser.reset();
        // The handler may wait for the database: never on the threads that serve the sockets.
        Tcp().expires_never();
        net::post(*_server.workers, [self = this->shared_from_this(), request = std::move(request), keepAlive]() mutable {
            HttpResponse response = self->_server.Run(request);
            net::post(self->_stream.get_executor(), [self, response = std::move(response), keepAlive]() mutable {
                self->Answer(std::move(response), keepAlive);
            });
        });
    }

    void Answer(HttpResponse answer, bool keepAlive) {
        _response = {};
        _response.version(_version);
        _response.result(static_cast<unsigned>(answer.status));
        _response.set(http::field::content_type, answer.contentType);
        for (auto& [name, value] : answer.headers) _response.insert(name, value);
        _response.body() = std::move(answer.body);
        _response.keep_alive(keepAlive && !_server.stopping);
        _response.prepare_payload();
        Tcp().expires_after(_server.settings.requestTimeout);
        http::async_write(_stream, _response, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            if (self->_response.keep_alive()) return self->WaitForRequest();
            self->Linger();
        });
    }

    // Closing with unread bytes would reset the connection and lose the answer just sent: the
    // sending side closes first and what still comes is read away, for a moment.
    void Linger() {
        beast::error_code ignored;
        Tcp().socket().shutdown(tcp::socket::shutdown_send, ignored);
        Tcp().expires_after(std::chrono::seconds(2));
        Drain();
    }
    void Drain() {
        Tcp().async_read_some(net::buffer(_scratch), [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            self->Drain();
        });
    }

    void Close() {
        beast::error_code ignored;
        Tcp().socket().shutdown(tcp::socket::shutdown_both, ignored);
        Tcp().socket().close(ignored);
    }

    HttpServer::Impl& _server;
    Stream _stream;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    unsigned _version = 11;
    http::response<http::string_body> _response;
    std::array<char, 4096> _scratch{};
};

}  // namespace

HttpResponse HttpServer::Impl::Run(const HttpRequest& request) const {
    try {
        return handler(request);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s %s failed: %s\n", request.method.c_str(), request.path.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "%s %s failed\n", request.method.c_str(), request.path.c_str());
    }
    return {500, "text/plain", "Server error\n", {}};
}

void HttpServer::Impl::Accept() {
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor.is_open()) return;
        if (!ec) {
            Admit(std::move(socket));
            return Accept();
        }
        // Out of files, most likely: wait a moment rather than spin.
        std::fprintf(stderr, "wordgrove-server: accept failed: %s\n", ec.message().c_str());
        retry.expires_after(std::chrono::milliseconds(100));
        retry.async_wait([this](beast::error_code) {
            if (acceptor.is_open()) Accept();
        });
    });
}

void HttpServer::Impl::Admit(tcp::socket socket) {
    if (open.load() >= maxConnections) {
        std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (lastRefusal.exchange(now) != now)
            std::fprintf(stderr, "wordgrove-server: %zu connections open, refusing more\n", maxConnections);
        beast::error_code ignored;
        socket.close(ignored);
        return;
    }
    ++open;
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    if (tls) {
        std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
            *this, beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls))
            ->Start();
    } else {
        std::make_shared<Session<beast::tcp_stream>>(*this, beast::tcp_stream(std::move(socket)))->Start();
    }
}

HttpServer::HttpServer(HttpSettings settings, Handler handler) : _impl(std::make_unique<Impl>()) {
    _impl->settings = std::move(settings);
    _impl->handler = std::move(handler);
    const HttpSettings& s = _impl->settings;
    if (s.certFile.empty() != s.keyFile.empty()) throw std::runtime_error("HTTPS needs both a certificate and a key");
    if (!s.certFile.empty()) {
        ssl::context context(ssl::context::tls_server);
        context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                            ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
        beast::error_code ec;
        context.use_certificate_chain_file(s.certFile, ec);
        if (ec) throw std::runtime_error("cannot use the certificate " + s.certFile + ": " + ec.message());
        context.use_private_key_file(s.keyFile, ssl::context::pem, ec);
        if (ec) throw std::runtime_error("cannot use the key " + s.keyFile + ": " + ec.message());
        _impl->tls.emplace(std::move(context));
    }
    std::size_t files = OpenFileLimit();
    // Some files stay for the database, the patch files and the log.
    _impl->maxConnections = s.maxConnections ? s.maxConnections : std::max<std::size_t>(64, files > 256 ? files - 128 : files / 2);
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    int workers = s.workers > 0 ? s.workers : static_cast<int>(std::max(16u, 2 * cores));
    _impl->workers = std::make_unique<net::thread_pool>(workers);
}

HttpServer::~HttpServer() {
    Stop();
    _impl->workers->join();
}

int HttpServer::Bind(const std::string& host, int port) {
    beast::error_code ec;
    auto address = net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) return -1;
    tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = _impl->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Address reuse lets a restarted server take its port back at once; port sharing stays off,
    // so a second server on the same port fails instead of splitting the traffic.
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        acceptor.close(ec);
        return -1;
    }
    _impl->bound = true;
    return acceptor.local_endpoint().port();
}

bool HttpServer::Listen() {
    if (!_impl->bound) return false;
    net::post(_impl->io, [this] { _impl->Accept(); });
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < std::clamp(cores / 4, 1u, 4u); ++i) threads.emplace_back([this] { _impl->io.run(); });
    _impl->io.run();
    for (auto& thread : threads) thread.join();
    return true;
}

void HttpServer::Stop() {
    _impl->stopping = true;
    _impl->io.stop();
}

bool HttpServer::Secure() const { return _impl->tls.has_value(); }

}  // namespace WordgroveServer
