// wordgrove-server under load: Client.Report with a batch of 20 records from 8 client
// threads over the loopback, each on its own keep-alive connection.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/BackendServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int CLIENTS = 8;
constexpr int RECORDS = 20;
constexpr auto RUN_FOR = std::chrono::seconds(3);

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

void BM_ClientReport20Records8Clients(benchmark::State& state) {
    TempFolder data;
    WordgroveServer::BackendStore store(data.path);
    WordgroveServer::BackendServer server(store, {});
    int port = server.Bind("127.0.0.1", 0);
    if (port < 0) {
        state.SkipWithError("cannot bind");
        return;
    }
    std::thread serving([&] { server.Listen(); });

    for (auto _ : state) {
        std::atomic<bool> failed{false};
        std::mutex connecting;
        std::latch connected(CLIENTS);
        std::vector<std::vector<double>> latencies(CLIENTS);
        std::vector<std::thread> clients;
        Clock::time_point start;
        for (int c = 0; c < CLIENTS; ++c) {
            clients.emplace_back([&, c] {
                std::mt19937_64 random(static_cast<std::uint64_t>(c) * 7919 + 1);
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                std::int64_t time = 1767225600;
                std::string sid = SessionId(random);
                // Connections are made one by one before the clock starts: the steady state is measured.
                {
                    std::lock_guard one(connecting);
                    if (!client.Post("/api", httplib::Params{{"A", "Client.Report"}, {"P", Batch(sid, time)}})) failed = true;
                    start = Clock::now();
                }
                connected.arrive_and_wait();
                while (Clock::now() - start < RUN_FOR) {
                    if (time % 2000 == 0) sid = SessionId(random);
                    httplib::Params form{{"A", "Client.Report"}, {"P", Batch(sid, time)}};
                    auto sent = Clock::now();
                    auto answer = client.Post("/api", form);
                    latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    if (!answer || answer->status != 200 || answer->body.find("hbTime") == std::string::npos) failed = true;
                }
            });
        }
        for (auto& client : clients) client.join();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> all;
        for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        if (failed || all.empty()) state.SkipWithError("a report failed");
        auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(q * all.size()))]; };
        state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
        state.counters["stored"] = static_cast<double>(store.GetStats().valid);
    }
    server.Stop();
    serving.join();
}
BENCHMARK(BM_ClientReport20Records8Clients)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
