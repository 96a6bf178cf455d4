#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The platform log. Lines go to standard error with their level (from a chosen level up), and to the
// listeners (tests capture what the game logged; the desktop app may tee to a file).
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Quiet stops the standard-error echo (tests that expect many errors).
    static void SetQuiet(bool quiet);
    // The echo on standard error leaves out the lines below this level; listeners hear them all.
    static void SetEchoLevel(LogLevel lowest);
};

// Records every line written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return _text; }  // lines joined with '\n'
    bool Contains(std::string_view fragment) const { return _text.find(fragment) != std::string::npos; }
    std::size_t Count(std::string_view fragment) const {
        std::size_t count = 0;
        for (auto at = _text.find(fragment); at != std::string::npos; at = _text.find(fragment, at + fragment.size())) ++count;
        return count;
    }

private:
    int _id;
    std::string _text;
};

}  // namespace Engine
