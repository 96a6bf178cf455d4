#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace TestSupport {

// Runs a built program with the given arguments and standard input, in a scratch folder
// that lives as long as this object; what it printed and how it ended.
class ProgramRun {
public:
    struct Result {
        int code;  // -1 when a signal ended it
        std::string out;
        std::string err;
    };

    explicit ProgramRun(std::string program) : _program(std::move(program)) {
        std::random_device seed;
        _folder = std::filesystem::temp_directory_path() /
                  ("wg-run-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(_folder);
    }
    ~ProgramRun() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    std::string Folder() const { return _folder.string(); }
    std::string File(const std::string& name) const { return (_folder / name).string(); }

    Result operator()(const std::vector<std::string>& args, const std::string& input = "") const {
        return Into(File(".stdout"), args, input);
    }

    // The same with standard output sent to a path of the caller's ("/dev/full"); env holds
    // NAME=value pairs set for this run only.
    Result Into(const std::string& out, const std::vector<std::string>& args, const std::string& input = "",
                const std::vector<std::string>& env = {}) const {
        std::ofstream(File(".stdin"), std::ios::binary) << input;
        std::string command;
        if (!env.empty()) {
            command = "env";
            for (const auto& pair : env) command += " " + Quote(pair);
            command += " ";
        }
        command += Quote(_program);
        for (const auto& a : args) command += " " + Quote(a);
        command += " <" + Quote(File(".stdin")) + " >" + Quote(out) + " 2>" + Quote(File(".stderr"));
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(File(".stdout")), Slurp(File(".stderr"))};
    }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    std::string _program;
    std::filesystem::path _folder;
};

}  // namespace TestSupport
