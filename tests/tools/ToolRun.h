/*
 * Runs a command line through the shell and hands back the exit code and both output streams as
 * strings. Input and output pass through dot-files in a randomly named folder under the system's
 * temporary directory. Runs on one object share those files, so they must follow one another and
 * not overlap.
 */
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Runs the built wordgrove-tool with the given arguments and standard input,
// in a scratch folder that lives as long as this object.
class ToolRun {
public:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };

    ToolRun() {
        std::random_device seed;
        _folder = std::filesystem::temp_directory_path() /
                  ("wg-tool-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(_folder);
    }
    ~ToolRun() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_folder, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ToolRun(const ToolRun&) = delete;
    ToolRun& operator=(const ToolRun&) = delete;

    std::string Folder() const { return _folder.string(); }
    std::string File(const std::string& name) const { return (_folder / name).string(); }

    Result operator()(const std::vector<std::string>& args, const std::string& input = "") const {
        return Into(File(".stdout"), args, input);
    }

    // The same with standard output sent to a path of the caller's ("/dev/full").
    Result Into(const std::string& out, const std::vector<std::string>& args, const std::string& input = "") const {
        // The temporary stream closes at the end of this statement, so the input is on disk before
        // the shell opens it.
        std::ofstream(File(".stdin"), std::ios::binary) << input;
        std::string command = Quote(WG_TOOL_PATH);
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
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'.
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    std::filesystem::path _folder;
};
