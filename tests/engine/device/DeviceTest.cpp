/*
 * Exercises the Device calls for safe area, language, opening addresses, the stored id, listeners
 * and sharing. The calls are static and their state outlives a test, so the fixture resets Device
 * both before and after each body. Hooks and listeners write into local variables, which the tests
 * then compare with what was fed in. The quiet flag of Log and the persistent data path are set
 * and put back inside the tests that touch them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/support/TempDir.h"

using namespace Engine;

namespace {
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::Reset(); }
    void TearDown() override { Device::Reset(); }
};
}  // namespace

TEST_F(DeviceTest, SafeAreaFollowsNotchAndScreenSize) {
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 1080, 1920}));
    Device::SimulateNotch(132, 102);
    // The insets come off the height: 1920 - 132 - 102 = 1686, and the second one, 102, becomes
    // the y offset. On the 2688 screen the same insets leave 2454.
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 102, 1080, 1686}));
    Device::SetScreenSize(1242, 2688);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 102, 1242, 2454})) << "the notch stays when the screen changes";
    // From x = -10 to 4990 is cut to 0..1242, while y = 50..150 already fits and stays.
    Device::SetSafeArea({-10, 50, 5000, 100});
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 50, 1242, 100})) << "clipped to the screen";
    // After an explicit area, a new screen size gives the full screen again: neither that area nor
    // the earlier notch carries over.
    Device::SetScreenSize(720, 1280);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 720, 1280}));
}

TEST_F(DeviceTest, LanguageFromLocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},      {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},           {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ko-KR", SystemLanguage::Korean},                  {"de_DE@euro", SystemLanguage::Other},
        {"C.UTF-8", SystemLanguage::Unknown},               {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    // The region picks the Chinese variant, with either "_" or "-" before it; encoding and "@"
    // suffixes do not matter.
    for (auto [locale, language] : cases) EXPECT_EQ(Device::LanguageOfLocale(locale), language) << locale;
    Device::SetLanguageOverride(SystemLanguage::Japanese);
    EXPECT_EQ(Device::Language(), SystemLanguage::Japanese);
}

TEST_F(DeviceTest, OpensOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    // Captures by reference, so it must not run once the test body has returned.
    Device::SetOpenUrlHook([&](const std::string& url) { opened.push_back(url); });
    Log::SetQuiet(true);
    // Quiet does not keep lines from the capture, as the check at the end relies on.
    LogCapture log;
    for (const char* url : {"https://example.org/feedback?appId=1", "HTTP://example.org", "mailto:help@example.org"})
        EXPECT_TRUE(Device::OpenUrl(url)) << url;
    // Other schemes, a leading dash, a space, a line break and empty text are refused before the
    // hook sees them.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", "https://a b", "https://x\n--y", ""})
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
    Log::SetQuiet(false);
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_TRUE(log.Contains("Device: open https://example.org/feedback?appId=1"));
}

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndSurvivesARestart) {
    TestSupport::TempDir dir;
    std::string old = Paths::PersistentDataPath();
    Paths::SetPersistentDataPath(dir.Path());
    std::string id = Device::DeviceId();
    // A UUID in text form: 32 hex digits and 4 hyphens. Index 14 follows "8-4-" and holds the
    // version digit.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(Device::DeviceId(), id);

    // The damage shows only after the folder is switched away and back, which makes Device read
    // the file again.
    dir.Write("device-id", "not an id\n");
    TestSupport::TempDir other;
    Paths::SetPersistentDataPath(other.Path());  // a different folder reads its own file
    std::string otherId = Device::DeviceId();
    EXPECT_NE(otherId, id);
    Paths::SetPersistentDataPath(dir.Path());
    Log::SetQuiet(true);
    std::string remade = Device::DeviceId();
    Log::SetQuiet(false);
    EXPECT_NE(remade, id) << "a damaged id file is replaced";
    EXPECT_EQ(remade.size(), 36u);
    Paths::SetPersistentDataPath(old);
}

TEST_F(DeviceTest, PauseAndQuitListenersAndShare) {
    std::vector<std::string> events;
    int pause = Device::AddPauseListener([&](bool paused) { events.push_back(paused ? "pause" : "resume"); });
    Device::AddQuitListener([&] { events.push_back("quit"); });
    Device::NotifyPause(true);
    Device::NotifyPause(true);
    Device::NotifyPause(false);
    // The int from AddPauseListener is the handle; the pause that follows must leave no entry,
    // just like the repeated one above.
    Device::RemoveListener(pause);
    Device::NotifyPause(true);
    Device::NotifyQuit();
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "quit"}));

    std::string clipboard;
    Device::SetClipboardHook([&](const std::string& text) { clipboard = text; });
    Log::SetQuiet(true);
    Device::Share("Come and play");
    Log::SetQuiet(false);
    EXPECT_EQ(clipboard, "Come and play");
    EXPECT_EQ(Device::LastShared(), "Come and play");
}
