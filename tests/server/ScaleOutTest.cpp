#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/PostgresCluster.h"
#include "server/ServerProcess.h"

namespace {

using namespace std::chrono_literals;
using TestSupport::ServerProcess;

std::string Sid(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n + 1);
    return text;
}

// Twenty records of a device, as the game sends them.
std::string Batch(const std::string& sid, std::int64_t from) {
    std::string logs;
    for (int i = 0; i < 20; ++i)
        logs += (i ? "," : "") + std::string(R"({"type":"valid","time":)") + std::to_string(from + i) + R"(,"sid":")" + sid +
                R"(","uid":"device"})";
    return R"({"logs":[)" + logs + R"(],"time":)" + std::to_string(from) + "}";
}

bool Acknowledged(const httplib::Result& answer) {
    return answer && answer->status == 200 && answer->body.find("hbTime") != std::string::npos;
}

TEST(ScaleOut, FourServersOnOnePostgresLoseAndDuplicateNothingWhileServersAreKilledAndTheDatabaseRestarts) {
    constexpr int SERVERS = 4, CLIENTS = 8;
    auto& cluster = TestSupport::PostgresCluster::Shared();
    const std::string conninfo = cluster.NewDatabase();
    const std::vector<std::string> store{"--postgres", conninfo};
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<int> ports;
    for (int i = 0; i < SERVERS; ++i) {
        servers.push_back(std::make_unique<ServerProcess>("", 0, "", store));
        ports.push_back(servers.back()->Port());
    }
    auto client = [&](int server) {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", ports[static_cast<std::size_t>(server)]);
        c->set_connection_timeout(2, 0);
        c->set_read_timeout(20, 0);
        return c;
    };

    // Each device's feedback form, sent to one server and, its answer lost, again to another.
    for (int c = 0; c < CLIENTS; ++c) {
        httplib::Params form{{"appId", "APP"}, {"udid", "device-" + std::to_string(c)}, {"message", "hello"},
                             {"key", "form" + std::to_string(c)}};
        for (int server : {c % SERVERS, (c + 1) % SERVERS}) ASSERT_EQ(client(server)->Post("/feedback", form)->status, 303);
    }

    // Devices report until told to stop; each batch is sent again, to the next server, until one acknowledges it.
    std::atomic<bool> running{true};
    std::atomic<long> acknowledged{0}, refused{0};
    std::vector<std::thread> devices;
    for (int c = 0; c < CLIENTS; ++c) {
        devices.emplace_back([&, c] {
            std::int64_t time = 1767225600;
            for (int attempt = 0; running; time += 20) {
                std::string batch = Batch(Sid(c), time);
                for (;; ++attempt) {
                    auto answer = client((c + attempt) % SERVERS)->Post("/api", httplib::Params{{"A", "Client.Report"}, {"P", batch}});
                    if (Acknowledged(answer)) break;
                    ++refused;
                    std::this_thread::sleep_for(20ms);
                }
                acknowledged += 20;
            }
        });
    }
    auto restart = [&](int i) {
        servers[static_cast<std::size_t>(i)]->Stop(SIGKILL);
        servers[static_cast<std::size_t>(i)] = std::make_unique<ServerProcess>("", ports[static_cast<std::size_t>(i)], "", store);
    };
    std::this_thread::sleep_for(1s);
    restart(1);
    std::this_thread::sleep_for(500ms);
    long before = acknowledged;
    cluster.Stop(SIGQUIT);  // what `pg_ctl stop -m immediate` does
    std::this_thread::sleep_for(500ms);
    cluster.Start();
    std::this_thread::sleep_for(500ms);
    restart(3);
    restart(0);
    std::this_thread::sleep_for(1s);
    running = false;
    for (auto& device : devices) device.join();

    EXPECT_GT(before, 0);
    EXPECT_GT(acknowledged.load(), before) << "reports went on after the restart";
    EXPECT_GT(refused.load(), 0) << "no report ever met a fault";
    auto stats = TestSupport::StoreStats(store);
    EXPECT_EQ((*stats)["records"]->Get("valid")->OptLong(-1), acknowledged.load()) << stats->ToString();
    EXPECT_EQ((*stats)["feedback"]->OptInt(-1), CLIENTS);
}

}  // namespace
