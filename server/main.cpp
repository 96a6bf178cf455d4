// wordgrove-server: the game's backend. `serve` answers the game, `stats` and `answer`
// work on the same data folder from the command line, also while it serves.
#include <pthread.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/BackendServer.h"
#include "server/BackendSettings.h"
#include "server/BackendStore.h"
#include "server/FeedbackPage.h"
#include "json/JObject.h"

using namespace WordgroveServer;

namespace {

constexpr const char* USAGE =
    "usage: wordgrove-server serve STORE [--port P] [--bind ADDRESS] [--config FILE]\n"
    "                               [--tls-cert FILE --tls-key FILE | --plain-http] [--name HOST]...\n"
    "                               [--patches PUBDIR] [--patch-url BASE] [--main-package VERSION URL]\n"
    "       wordgrove-server stats STORE\n"
    "       wordgrove-server answer STORE --udid ID TEXT\n"
    "\n"
    "STORE    --data DIR: SQLite in DIR (one server); --postgres CONNINFO: a PostgreSQL database that\n"
    "         several servers share (a libpq connection string or URI; keep its password in ~/.pgpass)\n"
    "serve    answers the game on http://ADDRESS:P (127.0.0.1:8765 unless given; port 0 picks a free one)\n"
    "         --tls-cert FILE --tls-key FILE: HTTPS with this PEM certificate chain and key; plain http\n"
    "         listens on a loopback ADDRESS only, unless --plain-http (behind a proxy that does TLS)\n"
    "         --name HOST: a name the server is reached at, for download addresses (repeatable)\n"
    "         --config FILE: JSON {\"hbTime\": seconds, \"config\": {...}}; defaults: hbTime 60, config\n"
    "         {\"enableShare\": false, \"share_url\": \"\", \"enableFeedBack\": false, \"enableReview\": false,\n"
    "          \"is_open_main_package_age\": true}\n"
    "         --patches PUBDIR: the patch sets `wordgrove-tool patch make` published there answer\n"
    "         POST /api/update/check and are served from GET /PatchDownload/<name>-<version>;\n"
    "         --patch-url BASE goes before their download address (default: this server's own\n"
    "         address, when the request names it: the bound address or a --name)\n"
    "         PUBDIR must be a folder; sets published into it later are served too\n"
    "         --main-package VERSION URL: a new app package (VERSION 10203 or 1.2.3) offered to\n"
    "         every app of a lower version code; URL is its store or download address\n"
    "stats    prints the counts of sessions, records, heartbeats and feedback messages as JSON\n"
    "answer   stores an answer to a device's feedback; the game's feedback button shows a red dot\n";

struct Args {
    std::string command, bind = "127.0.0.1", config, udid, text;
    StoreLocation store;
    HttpSettings http;
    bool plainHttp = false;
    int port = BackendServer::DEFAULT_PORT;
    UpdateSettings updates;
};

bool IsLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.starts_with("127.");
}

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "wordgrove-server: %s\n%s", problem.c_str(), USAGE);
    std::exit(2);
}

Args Parse(int argc, char** argv) {
    if (argc < 2) Usage("which command?");
    Args args;
    args.command = argv[1];
    if (args.command == "--help" || args.command == "-h") {
        std::printf("%s", USAGE);
        std::exit(0);
    }
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i) {
        std::string flag = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--data") args.store.dataDir = value();
        else if (flag == "--postgres") args.store.postgres = value();
        else if (flag == "--tls-cert") args.http.certFile = value();
        else if (flag == "--tls-key") args.http.keyFile = value();
        else if (flag == "--plain-http") args.plainHttp = true;
        else if (flag == "--name") {
            args.updates.hostNames.push_back(value());
            const std::string& name = args.updates.hostNames.back();
            if (name.empty() || name.find_first_of("/ \t@?#") != std::string::npos) Usage("--name wants a host, or host:port");
        }
        else if (flag == "--bind") args.bind = value();
        else if (flag == "--config") args.config = value();
        else if (flag == "--udid") args.udid = value();
        else if (flag == "--patches") {
            args.updates.patchesDir = value();
            // A mistyped folder would serve no update without a word: the folder must be there.
            std::error_code ec;
            if (!std::filesystem::is_directory(args.updates.patchesDir, ec))
                Usage("--patches " + args.updates.patchesDir + " is not a folder (publish a set into it first)");
        }
        else if (flag == "--patch-url") {
            args.updates.patchBaseUrl = value();
            const std::string& base = args.updates.patchBaseUrl;
            if (!(base.starts_with("http://") || base.starts_with("https://")) || base.back() == '/')
                Usage("--patch-url wants http:// or https:// and no trailing /");
        } else if (flag == "--main-package") {
            auto version = UpdateService::ParseVersion(value());
            std::string url = value();
            if (!version) Usage("--main-package wants a VERSION like 10203 or 1.2.3");
            if (!(url.starts_with("http://") || url.starts_with("https://"))) Usage("--main-package wants an http or https URL");
            args.updates.mainPackage = MainPackage{*version, url};
        }
        else if (flag == "--port") {
            std::string text = value();
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), args.port);
            if (error != std::errc() || end != text.data() + text.size() || args.port < 0 || args.port > 65535)
                Usage("--port wants a number from 0 to 65535");
        } else if (!flag.empty() && flag[0] == '-') Usage("unknown option " + flag);
        else rest.push_back(flag);
    }
    if (args.store.dataDir.empty() == args.store.postgres.empty()) Usage("give one of --data DIR and --postgres CONNINFO");
    if (args.http.certFile.empty() != args.http.keyFile.empty()) Usage("HTTPS wants both --tls-cert and --tls-key");
    if (args.command == "serve" && args.http.certFile.empty() && !args.plainHttp && !IsLoopback(args.bind))
        Usage("plain http beyond the loopback: give --tls-cert and --tls-key, or --plain-http");
    if (args.command == "answer") {
        if (args.udid.empty() || rest.size() != 1 || rest[0].empty()) Usage("answer wants --udid ID and one TEXT");
        args.text = rest[0];
    } else if (!rest.empty()) {
        Usage("unexpected " + rest[0]);
    }
    return args;
}

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int Serve(const Args& args) {
    // Signals wait on their own thread, so stopping is an ordinary call there. They are
    // blocked before any other thread starts, as threads inherit the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    BackendSettings settings = args.config.empty() ? BackendSettings{} : BackendSettings::FromFile(args.config);
    auto store = OpenStore(args.store);
    BackendServer server(*store, settings, args.updates, args.http);

    int port = server.Bind(args.bind, args.port);
    if (port < 0) {
        std::fprintf(stderr, "wordgrove-server: cannot listen on %s:%d\n", args.bind.c_str(), args.port);
        return 1;
    }
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        std::fprintf(stderr, "wordgrove-server: stopping\n");
        server.Stop();
    });
    std::printf("listening on %s://%s:%d\n", server.Secure() ? "https" : "http", args.bind.c_str(), port);
    std::fflush(stdout);
    bool ok = server.Listen();
    // A stop that did not come from a signal still needs the waiting thread to end.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ok ? 0 : 1;
}

int Stats(const Args& args) {
    BackendStore::Stats s = OpenStore(args.store)->GetStats();
    auto records = std::make_shared<LumoPlugin::Data::Json::JObject>();
    records->Add("open", s.open);
    records->Add("close", s.close);
    records->Add("login", s.login);
    records->Add("valid", s.valid);
    LumoPlugin::Data::Json::JObject out;
    out.Add("sessions", s.sessions);
    out.Add("records", records);
    out.Add("alive", s.alive);
    out.Add("feedback", s.feedback);
    std::printf("%s\n", out.ToString().c_str());
    return 0;
}

int Answer(const Args& args) {
    if (args.udid.size() > BackendApi::MAX_ID || args.text.size() > FeedbackPage::MAX_MESSAGE) Usage("the id or text is too long");
    OpenStore(args.store)->AddAnswer(args.udid, args.text, UnixNow());
    std::printf("answer stored for %s\n", args.udid.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args = Parse(argc, argv);
    try {
        if (args.command == "serve") return Serve(args);
        if (args.command == "stats") return Stats(args);
        if (args.command == "answer") return Answer(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wordgrove-server: %s\n", e.what());
        return 1;
    }
    Usage("unknown command " + args.command);
}
