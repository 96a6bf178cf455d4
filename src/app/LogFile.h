#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/core/Log.h"

namespace Wordgrove {

// Every log line, also in "wordgrove.log" of the data folder. Bounded like the analytics
// file: a line that would take the file past its limit first moves it to "wordgrove.1.log"
// (replacing the one before), so a long-played game keeps the last one to two limits' worth.
class LogFile {
public:
    static constexpr const char* FILE_NAME = "wordgrove.log";
    static constexpr const char* OLDER_FILE_NAME = "wordgrove.1.log";
    static constexpr std::uintmax_t DEFAULT_LIMIT = 1u << 20;

    explicit LogFile(const std::filesystem::path& folder, std::uintmax_t limit = DEFAULT_LIMIT);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

private:
    void Write(Engine::LogLevel level, std::string_view line);
    void MoveAside();

    std::filesystem::path _path, _olderPath;
    std::uintmax_t _limit;
    std::uintmax_t _size = 0;
    std::ofstream _out;
    int _id = 0;
};

}  // namespace Wordgrove
