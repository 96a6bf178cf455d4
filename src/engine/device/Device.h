#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Rect.h"

namespace Engine {

enum class SystemLanguage : std::int32_t {
    Unknown = 0,
    Chinese = 1,
    ChineseSimplified = 2,
    ChineseTraditional = 3,
    English = 4,
    Japanese = 5,
    Korean = 6,
    Other = 7,
};

enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ViaCarrierDataNetwork = 1,
    ViaLocalAreaNetwork = 2,
};

// The system the build runs on.
enum class Platform : std::int32_t {
    Desktop = 0,
    Android = 1,
    IOS = 2,
};

// Facts about the device and the calls that leave the app. The backend fills
// the screen and sends pause, resume and quit; tests set everything by hand.
class Device {
public:
    static int ScreenWidth();
    static int ScreenHeight();
    // Also resets the safe area to the whole screen, or re-applies a simulated notch.
    static void SetScreenSize(int width, int height);
    // In pixels, y up from the bottom edge.
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);
    // Keeps `top` and `bottom` pixels out of the safe area, as a notched phone does.
    static void SimulateNotch(int top, int bottom);

    // Decided when the build is compiled; code above the engine asks here instead of testing
    // platform macros itself.
    static Platform CurrentPlatform();
    // Whether a window can open: a display named in the environment (or a video driver
    // chosen by hand), or the browser's page.
    static bool HasDisplay();
    // The operating system's name and release ("Linux 6.1.0"); "unknown" when it cannot be read.
    static std::string SystemName();

    // The locale text from LC_ALL, LC_MESSAGES or LANG ("zh_CN.UTF-8"), first set wins.
    static std::string Locale();
    static SystemLanguage Language();
    static SystemLanguage LanguageOfLocale(const std::string& locale);
    static const char* LanguageName(SystemLanguage language);
    // Empty reverts to the environment.
    static void SetLanguageOverride(std::optional<SystemLanguage> language);

    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability reachability);

    // Milliseconds since the system started, as a wrapping 32-bit counter.
    static std::int32_t TickCount();
    static void SetFakeTickCount(std::optional<std::int32_t> ticks);

    // A random UUID made once and kept in the data folder.
    static std::string DeviceId();

    // Only http, https and mailto addresses; logged, and handed to the desktop's
    // opener without a shell (or to the hook). False when refused.
    static bool OpenUrl(const std::string& url);
    static void SetOpenUrlHook(std::function<void(const std::string&)> hook);
    static bool IsOpenableUrl(const std::string& url);

    // Puts text on the clipboard through the hook the backend sets; the last text is kept.
    static void Share(const std::string& text);
    static void SetClipboardHook(std::function<void(const std::string&)> hook);
    static std::string LastShared();

    // Callback lists; each Add returns an id for RemoveListener.
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static int AddQuitListener(std::function<void()> listener);
    static void RemoveListener(int id);
    // Pause (true) and return (false), as the platform tells them.
    static void NotifyPause(bool paused);
    // What the desktop window went through: hidden or minimised, the game pauses, as a phone's
    // app sent away does; shown again, it resumes. Focus alone changes nothing: a visible
    // window beside another one plays on.
    enum class WindowChange { Hidden, Shown, FocusLost, FocusGained };
    static void NotifyWindow(WindowChange change);
    static void NotifyQuit();
    static bool IsPaused();

    // Back to the defaults: 1080 x 1920, full safe area, reachable, no hooks or listeners.
    static void Reset();
};

}  // namespace Engine
