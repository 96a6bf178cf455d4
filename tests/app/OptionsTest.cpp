/*
 * Checks how Options::Parse turns a list of words into settings. The first test covers values that
 * are accepted, the defaults and a flag whose value may be left out. The second feeds it command
 * lines it must refuse and checks that the error names the flag to blame.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace Wordgrove {
namespace {

TEST(Options, ReadsEveryFlag) {
    auto o = Options::Parse({"--sample", "--screenshot", "out.png", "--frames", "30", "--data-dir", "/tmp/d", "--screen",
                             "720x1280", "--safe-area", "80,40", "--autoplay", "3", "--lang", "zht", "--backend", "http://127.0.0.1:9/",
                             "--java-bridge", "side.jar:more",
                             "--ads", "cancel", "--seed", "9223372036854775807"});
    EXPECT_TRUE(o.sample);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.safeArea);
    EXPECT_EQ(o.notchTop, 80);
    EXPECT_EQ(o.notchBottom, 40);
    EXPECT_EQ(o.autoplay, 3);
    EXPECT_EQ(o.lang, "zht");
    EXPECT_EQ(o.backend, "http://127.0.0.1:9/");
    EXPECT_EQ(o.javaBridge, "side.jar:more");
    EXPECT_EQ(o.ads, "cancel");
    // The largest signed 64-bit number, 2^63 - 1, must arrive without losing a digit.
    EXPECT_EQ(o.seed, 9223372036854775807u);

    // With no words, zero stands for an unset frame count or size, while the seed stays empty so
    // that it differs from every number.
    auto none = Options::Parse(std::vector<std::string>{});
    EXPECT_EQ(none.frames, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_FALSE(none.safeArea);
    EXPECT_EQ(none.ads, "ready");
    EXPECT_FALSE(none.seed);
    EXPECT_TRUE(Options::Parse({"--headless", "--frames", "1"}).headless);
    EXPECT_TRUE(Options::Parse({"--version"}).version);

    // The word after --safe-area is itself a flag, so it is not taken as the value and --sample
    // still counts.
    auto bare = Options::Parse({"--safe-area", "--sample"});  // no pixels: the default notch
    EXPECT_TRUE(bare.safeArea);
    EXPECT_TRUE(bare.sample);
    EXPECT_EQ(bare.notchTop, 0);

    // A lone dash is accepted as the script's value although it begins like a flag.
    auto scripted = Options::Parse({"--offscreen", "--script", "-", "--now", "2026-12-24T10:00:00"});
    EXPECT_TRUE(scripted.offscreen);
    EXPECT_EQ(scripted.script, "-");
    EXPECT_EQ(scripted.now, "2026-12-24T10:00:00");
}

TEST(Options, RejectsBadCommandLinesNamingTheFlag) {
    // Where two flags exclude each other, `mentions` is the one the message must contain: for
    // --script with --autoplay it is --autoplay, for --headless with --screenshot it is
    // --headless.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--screen", "720"}, "--screen"},
        {{"--screen", "0x100"}, "--screen"},
        {{"--screen", "100x-5"}, "--screen"},
        {{"--safe-area", "80,x"}, "--safe-area"},
        {{"--lang", "fr"}, "--lang"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "7x"}, "--seed"},
        {{"--seed"}, "--seed"},
        {{"--autoplay", "-1"}, "--autoplay"},
        {{"--lang", "../../etc"}, "--lang"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--headless", "--screenshot", "a.png"}, "--headless"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"--backend", "127.0.0.1:8765"}, "--backend"},
        {{"--backend", "file:///etc/passwd"}, "--backend"},
        {{"--script"}, "--script"},
        {{"--script", ""}, "--script"},
        {{"--now", "2026-12-24"}, "--now"},
        {{"--now", "2026-12-24T25:00:00"}, "--now"},
        {{"--headless", "--offscreen"}, "--offscreen"},
        {{"--script", "a.script", "--autoplay", "3"}, "--autoplay"},
        {{"--script", "a.script", "--sample"}, "--sample"},
        {{"--script", "a.script", "--screenshot", "a.png"}, "--screenshot"},
        {{"--script", "a.script", "--frames", "9"}, "--frames"},
        {{"--java-bridge", ""}, "--java-bridge"},
        {{"--ads", "later"}, "--ads"},
        {{"--ads"}, "--ads"},
    };
    // Number cases must be read to the last character: "12x" is refused, not cut to 12.
    for (const auto& c : cases) {
        try {
            Options::Parse(c.args);
            // Reached only when Parse returned normally; the loop goes on, so one run reports
            // every wrongly accepted line.
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::invalid_argument& e) {
            // Only std::invalid_argument is caught, so another exception type fails the test.
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Wordgrove
