#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool quiet = false;
    LogLevel echoFrom = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    // Worker threads (downloads) log too; listeners run under the lock, so they must not log.
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.quiet && level >= state.echoFrom) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    for (auto& [id, listener] : state.listeners) listener(level, line);
}

int Log::AddListener(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.listeners.emplace_back(state.nextId, std::move(listener));
    return state.nextId++;
}

void Log::RemoveListener(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetQuiet(bool quiet) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.quiet = quiet;
}

void Log::SetEchoLevel(LogLevel lowest) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.echoFrom = lowest;
}

LogCapture::LogCapture()
    : _id(Log::AddListener([this](LogLevel, std::string_view line) {
          _text.append(line);
          _text.push_back('\n');
      })) {}

LogCapture::~LogCapture() { Log::RemoveListener(_id); }

}  // namespace Engine
