#include "engine/audio/SdlMixerAudioDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/support/TempDir.h"

namespace {

// On a machine without a sound card the device does not open, and the sound library's own
// error printer stays quiet: the failure is the game's one log line. Where a card exists the
// device opens and nothing is printed either.
TEST(SdlMixerAudioDevice, OpeningWithoutASoundCardPrintsNothingOfTheSoundLibrary) {
    TestSupport::TempDir dir;
    const std::string caught = dir / "stderr.txt";
    const char* before = getenv("SDL_AUDIODRIVER");
    const std::string driver = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);

    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    ASSERT_TRUE(std::freopen(caught.c_str(), "w", stderr));
    { auto device = Engine::SdlMixerAudioDevice::Open(); }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);

    if (before) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    std::ifstream in(caught);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("ALSA lib"), std::string::npos) << text.str();
}

}  // namespace
