#include "app/LogFile.h"

#include <system_error>

namespace Wordgrove {

LogFile::LogFile(const std::filesystem::path& folder, std::uintmax_t limit)
    : _path(folder / FILE_NAME), _olderPath(folder / OLDER_FILE_NAME), _limit(limit) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(_path, error);
    _size = error ? 0 : size;
    _out.open(_path, std::ios::app | std::ios::binary);
    if (!_out) {
        Engine::Log::Warning("cannot write the log file " + _path.string());
        return;
    }
    _id = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view line) { Write(level, line); });
}

LogFile::~LogFile() {
    if (_id) Engine::Log::RemoveListener(_id);
}

void LogFile::Write(Engine::LogLevel level, std::string_view line) {
    std::string_view tag = level == Engine::LogLevel::Error ? "[error] " : level == Engine::LogLevel::Warning ? "[warning] " : "";
    const std::uintmax_t bytes = tag.size() + line.size() + 1;
    if (_size > 0 && _size + bytes > _limit) MoveAside();
    if (!_out) return;
    _out << tag << line << '\n';
    _out.flush();  // a crash must not eat the last lines
    _size += bytes;
}

void LogFile::MoveAside() {
    _out.close();
    std::error_code error;
    std::filesystem::rename(_path, _olderPath, error);
    // Where the file cannot be moved it starts again: a bounded log beats a full disk.
    _out.open(_path, std::ios::trunc | std::ios::binary);
    _size = 0;
}

}  // namespace Wordgrove
