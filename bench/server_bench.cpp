// wordgrove-server under load over the loopback: Client.Report with a batch of 20 new records,
// from 1, 16 and 64 keep-alive connections, against SQLite, one server on PostgreSQL and four
// servers sharing one PostgreSQL; a bare cpp-httplib server answering a fixed body is the ceiling.
// Then one well-behaved client while 100 slowloris connections trickle their headers.
//
//   bench_server_bench [--seconds N] [--only bare|sqlite|postgres]   the table (N seconds a row, 3 unless given)
//   bench_server_bench --soak SECONDS    SQLite under load that long; the largest write-ahead log seen
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <latch>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/PostgresCluster.h"
#include "server/ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int RECORDS = 20;

std::string SessionId(std::mt19937_64& random) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(HEX[random() & 0xF]);
    return id;
}

// A batch as the game sends it, every record new to the store.
std::string Batch(const std::string& sid, std::int64_t& time) {
    std::string logs = "[";
    for (int i = 0; i < RECORDS; ++i) {
        if (i) logs += ',';
        logs += R"({"type":"valid","time":)" + std::to_string(++time) + R"(,"sid":")" + sid + R"(","uid":"device-bench"})";
    }
    return R"({"logs":)" + logs + R"(],"time":)" + std::to_string(time) + "}";
}

struct TempFolder {
    std::string path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wg-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "wg-bench";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Figures {
    double perSecond = 0, p50 = 0, p99 = 0, max = 0;
    long failed = 0;
};

// `connections` clients, each on its own keep-alive connection to one of `ports` in turn, for `span`:
// each sends as soon as its answer came, or, with `perSecond`, on a schedule of that many a second,
// its latency counted from when the request was due (a late answer delays no count).
Figures Load(const std::vector<int>& ports, int connections, std::chrono::milliseconds span,
             const std::string& action = "Client.Report", double perSecond = 0) {
    std::latch ready(connections + 1);
    std::atomic<long> failed{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    Clock::time_point start;
    std::vector<std::thread> clients;
    for (int c = 0; c < connections; ++c) {
        clients.emplace_back([&, c] {
            std::mt19937_64 random(static_cast<std::uint64_t>(c) * 7919 + static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()));
            httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            std::int64_t time = 1767225600;
            std::string sid = SessionId(random);
            auto send = [&] {
                httplib::Params form{{"A", action}, {"P", action == "Client.Alive" ? R"({"sessionId":")" + sid + "\"}" : Batch(sid, time)}};
                auto answer = client.Post("/api", form);
                return answer && answer->status == 200 && answer->body.find("\"E\"") == std::string::npos;
            };
            // The connection is made, and one request answered, before the clock starts.
            if (!send()) ++failed;
            ready.arrive_and_wait();
            auto& mine = latencies[static_cast<std::size_t>(c)];
            const auto interval = std::chrono::microseconds(perSecond > 0 ? static_cast<long>(1e6 / perSecond) : 0);
            auto due = start + interval * c / connections;  // the clients' schedules spread out
            while (Clock::now() - start < span) {
                if (time % 2000 == 0) sid = SessionId(random);
                Clock::time_point sent = Clock::now();
                if (perSecond > 0) {
                    std::this_thread::sleep_until(due);
                    sent = due;
                    due += interval;
                }
                if (!send()) ++failed;
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
        });
    }
    start = Clock::now();  // the latch hands it to the clients
    ready.arrive_and_wait();
    for (auto& client : clients) client.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(q * static_cast<double>(all.size())))]; };
    return {static_cast<double>(all.size()) / seconds, at(0.50), at(0.99), all.empty() ? 0.0 : all.back(), failed.load()};
}

void Row(const char* what, int connections, const Figures& f) {
    std::printf("%-34s %5d %12.0f %9.2f %9.2f %9.2f %7ld\n", what, connections, f.perSecond, f.p50, f.p99, f.max, f.failed);
    std::fflush(stdout);
}

// Connections that send a header a byte at a time and never finish it; each one the server
// closes is opened again, so `count` stay open.
class Slowloris {
public:
    Slowloris(int port, int count) : _port(port), _fds(static_cast<std::size_t>(count), -1) {
        _thread = std::thread([this] {
            while (_running) {
                for (int& fd : _fds) {
                    pollfd p{fd, POLLIN, 0};
                    bool closed = fd < 0 || (poll(&p, 1, 0) > 0);
                    if (closed) {
                        if (fd >= 0) close(fd);
                        fd = Open();
                        ++_reopened;
                    }
                    if (fd >= 0 && send(fd, "X", 1, MSG_NOSIGNAL) != 1) {
                        close(fd);
                        fd = -1;
                    }
                }
                std::this_thread::sleep_for(100ms);
            }
        });
    }
    ~Slowloris() {
        _running = false;
        _thread.join();
        for (int fd : _fds)
            if (fd >= 0) close(fd);
    }
    long Reopened() const { return _reopened; }

private:
    int Open() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        const char* start = "POST /api HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        if (send(fd, start, std::strlen(start), MSG_NOSIGNAL) < 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    int _port;
    std::vector<int> _fds;
    std::atomic<bool> _running{true};
    std::atomic<long> _reopened{0};
    std::thread _thread;
};

// The ceiling: cpp-httplib answering every report with a fixed body, on enough threads for every connection.
class BareServer {
public:
    BareServer() {
        _http.new_task_queue = [] { return new httplib::ThreadPool(80); };
        _http.set_tcp_nodelay(true);
        _http.set_keep_alive_max_count(1000000);
        _http.set_keep_alive_timeout(30);
        _http.Post("/api", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"P":{"hbTime":60,"config":{}}})", "application/json");
        });
        _port = _http.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _http.listen_after_bind(); });
        while (!_http.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~BareServer() {
        _http.stop();
        _thread.join();
    }
    int Port() const { return _port; }

private:
    httplib::Server _http;
    int _port = 0;
    std::thread _thread;
};

std::vector<int> Ports(const std::vector<std::unique_ptr<TestSupport::ServerProcess>>& servers) {
    std::vector<int> ports;
    for (const auto& s : servers) ports.push_back(s->Port());
    return ports;
}

int Table(std::chrono::milliseconds span, const std::string& only) {
    auto wanted = [&](const char* part) { return only.empty() || only == part; };
    std::printf("%-34s %5s %12s %9s %9s %9s %7s\n", "", "conns", "requests/s", "p50 ms", "p99 ms", "max ms", "failed");
    const int counts[] = {1, 16, 64};
    if (wanted("bare")) {
        BareServer bare;
        for (int n : counts) Row("bare cpp-httplib, fixed answer", n, Load({bare.Port()}, n, span));
    }
    if (wanted("sqlite")) {
        TempFolder data;
        TestSupport::ServerProcess server(data.path);
        for (int n : counts) Row("SQLite", n, Load({server.Port()}, n, span));
        Row("SQLite, heartbeats", 64, Load({server.Port()}, 64, span, "Client.Alive"));
        Row("SQLite, 10 reports/s a connection", 64, Load({server.Port()}, 64, span, "Client.Report", 10));
        Slowloris slow(server.Port(), 100);
        std::this_thread::sleep_for(1s);
        Row("SQLite, 1 client + 100 slowloris", 1, Load({server.Port()}, 1, span));
        Row("SQLite, 64 clients + 100 slowloris", 64, Load({server.Port()}, 64, span));
        std::printf("   (slowloris connections closed by the server and opened again: %ld)\n", slow.Reopened());
    }
    if (wanted("postgres")) {
        TestSupport::PostgresCluster cluster(TestSupport::PostgresCluster::Options{true, 300, "256MB"});
        for (int instances : {1, 4}) {
            std::string conninfo = cluster.NewDatabase();
            std::vector<std::unique_ptr<TestSupport::ServerProcess>> servers;
            for (int i = 0; i < instances; ++i)
                servers.push_back(std::make_unique<TestSupport::ServerProcess>("", 0, "", std::vector<std::string>{"--postgres", conninfo}));
            std::string name = "PostgreSQL, " + std::to_string(instances) + (instances == 1 ? " server" : " servers");
            for (int n : counts) Row(name.c_str(), n, Load(Ports(servers), n, span));
            Row((name + ", heartbeats").c_str(), 64, Load(Ports(servers), 64, span, "Client.Alive"));
            Row((name + ", 10 reports/s a connection").c_str(), 64, Load(Ports(servers), 64, span, "Client.Report", 10));
        }
    }
    return 0;
}

int Soak(std::chrono::seconds span) {
    TempFolder data;
    TestSupport::ServerProcess server(data.path);
    std::string wal = data.path + "/backend.db-wal";
    std::atomic<bool> stop{false};
    std::uintmax_t largest = 0;
    std::thread watch([&] {
        auto start = Clock::now();
        auto next = start + 60s;
        while (!stop) {
            std::error_code ec;
            largest = std::max(largest, std::filesystem::file_size(wal, ec));
            if (Clock::now() >= next) {
                std::printf("  %3lds: log %6.1f MiB now, %6.1f MiB at most, database %7.1f MiB\n",
                            static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()),
                            static_cast<double>(std::filesystem::file_size(wal, ec)) / (1 << 20), static_cast<double>(largest) / (1 << 20),
                            static_cast<double>(std::filesystem::file_size(data.path + "/backend.db", ec)) / (1 << 20));
                std::fflush(stdout);
                next += 60s;
            }
            std::this_thread::sleep_for(100ms);
        }
    });
    Figures f = Load({server.Port()}, 16, span);
    stop = true;
    watch.join();
    auto stats = TestSupport::ServerStats(data.path);
    Row("SQLite soak", 16, f);
    std::printf("records stored: %lld; largest write-ahead log: %.1f MiB\n",
                static_cast<long long>((*stats)["records"]->Get("valid")->OptLong(0)), static_cast<double>(largest) / (1 << 20));
    return f.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::chrono::milliseconds span = 3s;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--soak" && i + 1 < argc) return Soak(std::chrono::seconds(std::atoi(argv[++i])));
        if (arg == "--seconds" && i + 1 < argc) span = std::chrono::seconds(std::atoi(argv[++i]));
        if (arg == "--only" && i + 1 < argc) only = argv[++i];  // bare, sqlite or postgres
        // The other benchmarks' flags (scripts/bench passes --benchmark_min_time) mean nothing here.
    }
    return Table(span, only);
}
