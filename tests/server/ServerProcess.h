#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "json/JObject.h"

#ifndef WG_SERVER_PATH
#error "WG_SERVER_PATH names the wordgrove-server binary"
#endif

namespace TestSupport {

// Runs wordgrove-server with arguments; the output it printed and its exit status.
struct ServerRun {
    std::string out;
    int status = -1;
};

// Starts a program with its standard output on a pipe (outFd) and `env` ("NAME=value") added;
// a quiet one's standard error goes nowhere (the game keeps its own log file).
inline pid_t Spawn(const char* path, const std::vector<std::string>& args, int& outFd,
                   const std::vector<std::string>& env = {}, bool quiet = false) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        if (quiet) {
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
        }
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (const auto& pair : env) putenv(const_cast<char*>(pair.c_str()));
        std::vector<char*> argv{const_cast<char*>(path)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(path, argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    outFd = pipeFds[0];
    return pid;
}

// Waits for the program to end; its exit status, or -1 when a signal ended it.
inline int Reap(pid_t& pid, int& outFd) {
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    close(outFd);
    pid = -1;
    outFd = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline ServerRun RunServerCommand(const std::vector<std::string>& args) {
    int fd = -1;
    pid_t pid = Spawn(WG_SERVER_PATH, args, fd);
    ServerRun run;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<std::size_t>(n));
    run.status = Reap(pid, fd);
    return run;
}

// `wordgrove-server stats` on a store given as on its command line ({"--postgres", CONNINFO}), parsed.
inline std::shared_ptr<LumoPlugin::Data::Json::JObject> StoreStats(const std::vector<std::string>& store) {
    std::vector<std::string> args{"stats"};
    args.insert(args.end(), store.begin(), store.end());
    ServerRun run = RunServerCommand(args);
    auto stats = LumoPlugin::Data::Json::JObject::OptParse(run.out, nullptr);
    if (run.status != 0 || !stats) throw std::runtime_error("stats failed: " + run.out);
    return stats;
}

inline std::shared_ptr<LumoPlugin::Data::Json::JObject> ServerStats(const std::string& dataDir) {
    return StoreStats({"--data", dataDir});
}

// `wordgrove-server serve` on 127.0.0.1, stopped with SIGTERM when it goes out of scope. Without
// a data folder, `extra` names the store (--postgres CONNINFO).
class ServerProcess {
public:
    explicit ServerProcess(const std::string& dataDir, int port = 0, const std::string& config = "",
                           const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"serve", "--port", std::to_string(port)};
        if (!dataDir.empty()) args.insert(args.end(), {"--data", dataDir});
        if (!config.empty()) args.insert(args.end(), {"--config", config});
        args.insert(args.end(), extra.begin(), extra.end());
        _pid = Spawn(WG_SERVER_PATH, args, _out);
        std::string line = ReadLine(std::chrono::seconds(20));
        for (const char* scheme : {"http", "https"}) {
            const std::string prefix = std::string("listening on ") + scheme + "://127.0.0.1:";
            if (line.rfind(prefix, 0) != 0) continue;
            _scheme = scheme;
            _port = std::stoi(line.substr(prefix.size()));
            return;
        }
        Stop(SIGKILL);
        throw std::runtime_error("wordgrove-server did not start: \"" + line + "\"");
    }
    ~ServerProcess() { Stop(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return _port; }
    std::string Url() const { return _scheme + "://127.0.0.1:" + std::to_string(_port); }

    // The exit status, or -1 when a signal ended it.
    int Stop(int signal) {
        if (_pid <= 0) return _status;
        kill(_pid, signal);
        _status = Reap(_pid, _out);
        return _status;
    }

private:
    std::string ReadLine(std::chrono::seconds limit) {
        std::string line;
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{_out, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(_out, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return line;
    }

    pid_t _pid = -1;
    int _out = -1;
    std::string _scheme = "http";
    int _port = 0;
    int _status = -1;
};

}  // namespace TestSupport
