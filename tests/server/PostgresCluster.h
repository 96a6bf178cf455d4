#pragma once

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// A PostgreSQL of the test's own: initdb into a temporary folder, the server on a free loopback
// port (no Unix socket), stopped by its process id. PostgreSQL refuses to run as root, so a
// root caller runs it as "nobody", through setpriv.
class PostgresCluster {
public:
    struct Options {
        // Off for tests: a killed server still loses nothing the kernel has, only a power cut would.
        bool fsync = false;
        int maxConnections = 200;
        std::string sharedBuffers = "32MB";
    };

    PostgresCluster() : PostgresCluster(Options{}) {}
    explicit PostgresCluster(Options options) : _options(options) {
        _bin = BinDir();
        std::string pattern = (std::filesystem::temp_directory_path() / "wg-postgres-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
        _data = _root + "/data";
        if (geteuid() == 0) {
            passwd* nobody = getpwnam("nobody");
            if (!nobody) throw std::runtime_error("no user nobody to run PostgreSQL as");
            _uid = nobody->pw_uid;
            _gid = nobody->pw_gid;
            if (chown(_root.c_str(), _uid, _gid) != 0) throw std::runtime_error("cannot hand " + _root + " to nobody");
        }
        int status = Wait(Run({_bin + "/initdb", "-D", _data, "-U", "wordgrove", "-A", "trust", "-E", "UTF8", "--locale=C",
                               "--no-sync", "--no-instructions"},
                              _root + "/initdb.log"));
        if (status != 0) throw std::runtime_error("initdb failed; see " + _root + "/initdb.log");
        Start();
    }
    ~PostgresCluster() {
        Stop(SIGINT);
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    int Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    std::string ConnInfo(const std::string& database = "postgres") const {
        return "host=127.0.0.1 port=" + std::to_string(_port) + " user=wordgrove dbname=" + database;
    }

    // Starts the server (again, after Stop), on the same port when it had one, and waits until it answers.
    void Start() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (_port == 0 || attempt > 0) _port = FreePort();
            _pid = Run({_bin + "/postgres", "-D", _data, "-p", std::to_string(_port), "-c", "listen_addresses=127.0.0.1",
                        "-c", "unix_socket_directories=", "-c", std::string("fsync=") + (_options.fsync ? "on" : "off"),
                        "-c", "max_connections=" + std::to_string(_options.maxConnections), "-c", "shared_buffers=" + _options.sharedBuffers},
                       _root + "/server.log");
            if (Ready(std::chrono::seconds(60))) return;
            Stop(SIGQUIT);
        }
        throw std::runtime_error("PostgreSQL did not start; see " + _root + "/server.log");
    }

    // SIGINT: a fast shut-down; SIGQUIT: the immediate one of `pg_ctl stop -m immediate`, a crash
    // that the next start recovers from its log.
    void Stop(int signal) {
        if (_pid <= 0) return;
        kill(_pid, signal);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        // The immediate stop leaves the server's children to notice on their own; wait for them to go.
        for (int i = 0; i < 200 && std::filesystem::exists(_data + "/postmaster.pid"); ++i) {
            if (signal != SIGQUIT) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A new empty database; its connection string.
    std::string NewDatabase() {
        std::string name = "t" + std::to_string(++_databases);
        Sql("postgres", "CREATE DATABASE " + name);
        return ConnInfo(name);
    }

    // Runs SQL; the first row's first value, or "".
    std::string Sql(const std::string& database, const std::string& sql) const {
        PGconn* c = PQconnectdb(ConnInfo(database).c_str());
        if (PQstatus(c) != CONNECTION_OK) {
            std::string error = PQerrorMessage(c);
            PQfinish(c);
            throw std::runtime_error("cannot connect: " + error);
        }
        PGresult* r = PQexec(c, sql.c_str());
        ExecStatusType status = PQresultStatus(r);
        std::string value = status == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        std::string error = PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(sql + ": " + error);
        return value;
    }

    // One cluster for a whole test program, made at first use and stopped when it exits.
    static PostgresCluster& Shared() {
        static PostgresCluster cluster;
        return cluster;
    }

private:
    static std::string BinDir() {
        if (const char* dir = std::getenv("WG_POSTGRES_BIN")) return dir;
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(entry.path() / "bin" / "postgres")) found.push_back(entry.path().string());
        if (found.empty()) throw std::runtime_error("no PostgreSQL server under /usr/lib/postgresql (scripts/bootstrap installs it)");
        std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(std::filesystem::path(a).filename().string()) < std::stoi(std::filesystem::path(b).filename().string());
        });
        return found.back() + "/bin";
    }

    static int FreePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            close(s);
            throw std::runtime_error("no free port");
        }
        close(s);
        return ntohs(address.sin_port);
    }

    // Starts a program with its output appended to `log`, as nobody when this runs as root.
    pid_t Run(std::vector<std::string> args, const std::string& log) const {
        if (geteuid() == 0) {
            args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=" + std::to_string(_uid),
                                       "--regid=" + std::to_string(_gid), "--clear-groups", "--"});
        }
        pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out < 0 || (geteuid() == 0 && fchown(out, _uid, _gid) != 0)) _exit(126);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            int null = open("/dev/null", O_RDONLY);
            if (null >= 0) dup2(null, STDIN_FILENO);
            // The server outlives no test, but must not hold the test's own pipes and sockets open.
            close_range(3, ~0u, 0);
            std::vector<char*> argv;
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    static int Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Ready(std::chrono::seconds limit) {
        std::string info = ConnInfo() + " connect_timeout=2";
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (PQping(info.c_str()) == PQPING_OK) return true;
            int status = 0;
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    Options _options;
    std::string _bin, _root, _data;
    uid_t _uid = 0;
    gid_t _gid = 0;
    int _port = 0;
    pid_t _pid = -1;
    int _databases = 0;
};

}  // namespace TestSupport
