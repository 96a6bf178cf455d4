#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace TestSupport {

// Runs check in a child process as an ordinary user (nobody, when the tests run as root, as
// CI does), so file permissions apply. check gives "" when all is well, else what went wrong.
inline std::string AsUnprivileged(const std::function<std::string()>& check) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string problem = check();
        if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
        std::fflush(nullptr);
        _exit(problem.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child did not exit";
    if (WEXITSTATUS(status) == 3) return "cannot drop root privileges";
    return WEXITSTATUS(status) == 0 ? "" : "the check failed (see above)";
}

}  // namespace TestSupport
