/*
 * Reports on the machine the game runs on, stores overrides for those answers, and passes pause,
 * quit, share and open-link events on. Everything mutable sits in one DeviceState per Context
 * behind one mutex. Hooks and listeners are copied under the lock and called after it is released,
 * because the mutex is not recursive and they may call Device again. An override, where one is
 * set, wins over what the system says. Pausing and quitting run their listeners first and save
 * PlayerPrefs last.
 */
#include "engine/device/Device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/Paths.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/RunRandom.h"
#include "engine/storage/Durable.h"
#include "engine/storage/PlayerPrefs.h"

// POSIX leaves this declaration to the program; LaunchOpener passes it on so that the child
// inherits the environment.
extern char** environ;

namespace Engine {

namespace fs = std::filesystem;

namespace {
struct DeviceState {
    std::mutex mutex;
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    // Top and bottom insets as asked for, unclamped, so that they can be applied afresh when the
    // screen size changes.
    std::optional<std::pair<int, int>> notch;
    std::optional<SystemLanguage> language;
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    std::optional<std::int32_t> fakeTicks;
    // The folder deviceId was loaded for; when the data path changes, DeviceId loads again.
    std::string deviceIdFolder;
    std::string deviceId;
    std::function<void(const std::string&)> openUrlHook;
    std::function<void(const std::string&)> clipboardHook;
    std::string lastShared;
    // One counter serves both listener lists, so an id names one listener and RemoveListener can
    // search both.
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners;
    std::vector<std::pair<int, std::function<void()>>> quitListeners;
    bool paused = false;

    // The caller holds the mutex. The top is clamped first and the bottom gets at most what is
    // left, so the height can't go negative. On a height of 1920, insets 100 and 50 give y 50 and
    // height 1770; a top of 2000 becomes 1920 and leaves nothing.
    void ApplyNotch() {
        if (!notch) return;
        float top = static_cast<float>(std::clamp(notch->first, 0, height));
        float bottom = static_cast<float>(std::clamp(notch->second, 0, height - static_cast<int>(top)));
        safeArea = {0, bottom, static_cast<float>(width), static_cast<float>(height) - top - bottom};
    }
};

DeviceState& State() { return Context::Current().Get<DeviceState>(); }

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for negative char values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Checks the 8-4-4-4-12 shape in either letter case, not the version or variant bits.
bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// Both halves come from RunRandom, so a run with a fixed seed makes the same id again at the same
// point in its draws.
std::string NewUuid() {
    std::uint8_t bytes[16];
    for (int half = 0; half < 2; ++half) {
        std::uint64_t bits = RunRandom::Next();
        for (int i = 0; i < 8; ++i, bits >>= 8) bytes[half * 8 + i] = static_cast<std::uint8_t>(bits);
    }
    // The masks keep the random low bits: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes
    // 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* HEX = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at characters 8, 13, 18 and 23, where IsUuid
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(HEX[bytes[i] >> 4]);
        text.push_back(HEX[bytes[i] & 0x0F]);
    }
    return text;
}

// Returns an id even when storing it fails. It then holds for as long as DeviceId caches it, and a
// later load that finds no valid file makes another.
std::string LoadOrMakeDeviceId(const std::string& folder) {
    fs::path file = fs::path(folder) / "device-id";
    {
        std::ifstream in(file);
        std::string text;
        if (in && std::getline(in, text) && IsUuid(text)) return text;
        // Warns only when a line was read and is no id; a missing or empty file leaves the stream
        // failed and passes silently.
        if (in) Log::Warning("Device: " + file.string() + " holds no valid id; making a new one");
    }
    std::string id = NewUuid();
    fs::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    {
        // The inner scope closes the stream, and so flushes it, before the rename puts the file in
        // place.
        std::ofstream out(temp, std::ios::trunc);
        out << id << "\n";
        if (!out) Log::Error("Device: cannot store the device id in " + file.string());
    }
    fs::rename(temp, file, ec);
    if (ec) Log::Error("Device: cannot store the device id in " + file.string() + ": " + ec.message());
    else Durable::Written();
    return id;
}

#ifdef __EMSCRIPTEN__
// A new tab that cannot reach back into the game's page.
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
#endif

void LaunchOpener(const std::string& url) {
#ifdef __EMSCRIPTEN__
    OpenInNewTab(url.c_str());
#else
    // Arguments go straight to exec: no shell ever sees the address.
    std::string program = "xdg-open";
    // The exec interface wants mutable pointers and a null at the end, but does not write to the
    // strings.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Zero means the child was started, not that a page was opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Error("Device: cannot run xdg-open for " + url);
        return;
    }
    // An ended child stays a zombie until someone waits for it. The detached thread does so
    // without holding up the game, and copies pid because the local is gone by then.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
#endif
}
}  // namespace

int Device::ScreenWidth() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.width;
}

int Device::ScreenHeight() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.height;
}

// Sizes below 1 become 1. The safe area goes back to the full screen, dropping one given to
// SetSafeArea, and a simulated notch is then cut out again.
void Device::SetScreenSize(int width, int height) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    s.ApplyNotch();
}

Rect Device::SafeArea() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.safeArea;
}

void Device::SetSafeArea(const Rect& area) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Without this, the next SetScreenSize would bring the old notch back.
    s.notch.reset();
    Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    s.safeArea = Rect::Intersect(area, screen);
}

// The notch lasts across size changes until SetSafeArea or Reset clears it.
void Device::SimulateNotch(int top, int bottom) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.notch = std::make_pair(top, bottom);
    s.ApplyNotch();
}

Platform Device::CurrentPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__) && TARGET_OS_IOS
    return Platform::IOS;
#else
    return Platform::Desktop;
#endif
}

bool Device::HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    // Only asks whether one of the variables exists, even with an empty value; no display is
    // opened.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
#endif
}

std::string Device::SystemName() {
    utsname names{};
    if (uname(&names) != 0) return "unknown";
    return std::string(names.sysname) + " " + names.release;
}

std::string Device::Locale() {
    // The usual POSIX precedence, with an empty variable treated as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

SystemLanguage Device::LanguageOfLocale(const std::string& locale) {
    // Cuts the encoding and modifier and unifies the separator: "zh_TW.UTF-8" becomes "zh_tw",
    // then language "zh" and region "tw", which is traditional Chinese. A bare "zh" has an empty
    // region and gives plain Chinese.
    std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    std::replace(text.begin(), text.end(), '-', '_');
    if (text.empty() || text == "c" || text == "posix") return SystemLanguage::Unknown;
    std::string language = text.substr(0, text.find('_'));
    std::string region = text.find('_') == std::string::npos ? "" : text.substr(text.find('_') + 1);
    if (language == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    if (language == "en") return SystemLanguage::English;
    if (language == "ja") return SystemLanguage::Japanese;
    if (language == "ko") return SystemLanguage::Korean;
    return SystemLanguage::Other;
}

SystemLanguage Device::Language() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (s.language) return *s.language;
    }
    return LanguageOfLocale(Locale());
}

const char* Device::LanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Other: return "Other";
        default: return "Unknown";
    }
}

void Device::SetLanguageOverride(std::optional<SystemLanguage> language) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.language = language;
}

NetworkReachability Device::Reachability() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.reachability;
}

void Device::SetReachability(NetworkReachability reachability) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.reachability = reachability;
}

std::int32_t Device::TickCount() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (s.fakeTicks) return *s.fakeTicks;
    }
    timespec now{};
    // This Linux clock goes on counting while the machine is suspended.
    clock_gettime(CLOCK_BOOTTIME, &now);
    auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
    // Keeping the low 32 bits makes the value turn negative after 2^31 ms, about 24.9 days of
    // uptime, so callers can't take a later tick to be the larger number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));  // wraps like the phone's counter
}

void Device::SetFakeTickCount(std::optional<std::int32_t> ticks) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fakeTicks = ticks;
}

std::string Device::DeviceId() {
    std::string folder = Paths::PersistentDataPath();
    auto& s = State();
    // Held through the file work as well, so two threads can't each make an id.
    std::lock_guard lock(s.mutex);
    if (s.deviceIdFolder != folder || s.deviceId.empty()) {
        s.deviceId = LoadOrMakeDeviceId(folder);
        s.deviceIdFolder = folder;
    }
    return s.deviceId;
}

bool Device::IsOpenableUrl(const std::string& url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ' ') return false;
    std::string lower = Lower(url.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
}

// True means the address passed the check and was handed on; a launcher that fails to start is
// only logged.
bool Device::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Device: refusing to open \"" + url + "\"");
        return false;
    }
    Log::Info("Device: open " + url);
    std::function<void(const std::string&)> hook;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        hook = s.openUrlHook;
    }
    if (hook)
        hook(url);
    else
        LaunchOpener(url);
    return true;
}

void Device::SetOpenUrlHook(std::function<void(const std::string&)> hook) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.openUrlHook = std::move(hook);
}

void Device::Share(const std::string& text) {
    std::function<void(const std::string&)> hook;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // Stored with or without a hook, so LastShared works even where no clipboard is connected.
        s.lastShared = text;
        hook = s.clipboardHook;
    }
    Log::Info("Device: share to clipboard");
    if (hook) hook(text);
}

void Device::SetClipboardHook(std::function<void(const std::string&)> hook) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.clipboardHook = std::move(hook);
}

std::string Device::LastShared() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastShared;
}

// The listener is not told the present state; its first call comes with the next change.
int Device::AddPauseListener(std::function<void(bool)> listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.pauseListeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

int Device::AddQuitListener(std::function<void()> listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.quitListeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

// An unknown id removes nothing. A notification already under way works on its own copy of the
// list, so a listener removed meanwhile may still be called once more.
void Device::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.pauseListeners, [id](const auto& e) { return e.first == id; });
    std::erase_if(s.quitListeners, [id](const auto& e) { return e.first == id; });
}

void Device::NotifyPause(bool paused) {
    std::vector<std::pair<int, std::function<void(bool)>>> listeners;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // A repeated focus loss is one pause, not two saves.
        if (s.paused == paused) return;
        // Set before the listeners run, so IsPaused already gives them the new state.
        s.paused = paused;
        listeners = s.pauseListeners;  // a listener may add or remove listeners
    }
    for (auto& [id, listener] : listeners) listener(paused);
    // After the listeners have written what they keep, as a phone's save on pause does.
    if (paused) PlayerPrefs::Save();
}

void Device::NotifyWindow(WindowChange change) {
    switch (change) {
        case WindowChange::Hidden:
            // The check here only keeps the log free of repeats; NotifyPause does its own.
            if (!IsPaused()) Log::Info("[Device] the window is hidden: the game pauses");
            NotifyPause(true);
            break;
        case WindowChange::Shown:
            if (IsPaused()) Log::Info("[Device] the window is shown again: the game resumes");
            NotifyPause(false);
            break;
        // Losing focus does not pause the game; only hiding the window does.
        case WindowChange::FocusLost:
        case WindowChange::FocusGained: break;
    }
}

// Unlike NotifyPause, this keeps no record of having run: a second call runs the listeners and the
// save again.
void Device::NotifyQuit() {
    std::vector<std::pair<int, std::function<void()>>> listeners;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        listeners = s.quitListeners;
    }
    for (auto& [id, listener] : listeners) listener();
    PlayerPrefs::Save();
}

bool Device::IsPaused() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.paused;
}

// The id counter is left alone, so an id from before the reset can't match a newer listener. The
// cached device id stays too.
void Device::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.width = 1080;
    s.height = 1920;
    s.safeArea = {0, 0, 1080, 1920};
    s.notch.reset();
    s.language.reset();
    s.reachability = NetworkReachability::ViaLocalAreaNetwork;
    s.fakeTicks.reset();
    s.openUrlHook = nullptr;
    s.clipboardHook = nullptr;
    s.lastShared.clear();
    s.pauseListeners.clear();
    s.quitListeners.clear();
    s.paused = false;
}

}  // namespace Engine
