/*
 * Checks clip lengths read from WAV bytes and how an audio source starts, follows and ends its
 * sounds. A null device records each sound instead of playing it, and time moves only through
 * Step, so a clip ends at a known point. Some checks ask the device by voice number, which counts
 * up from 1 with each sound started.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

// A mono 8-bit WAV of `seconds` at 8 kHz.
std::vector<std::uint8_t> Wav(float seconds) {
    auto samples = static_cast<std::uint32_t>(seconds * 8000);
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(v & 0xFF); b.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // 36 is the rest of the header after this field: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's tag and size.
    tag("RIFF"); u32(36 + samples); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    tag("data"); u32(samples);
    // In unsigned 8-bit audio 128 is the middle level, so this is silence.
    b.insert(b.end(), samples, 128);
    return b;
}

TEST(AudioClip, LengthComesFromTheHeadersAndOtherBytesAreRefused) {
    EXPECT_NEAR(AudioClip::FromBytes(Wav(0.5f), "Audio/half")->Length(), 0.5f, 1e-3f);
    // A WAV cut short counts what is there.
    auto cut = Wav(1.0f);
    // The header still claims 8000 data bytes but 4000 remain, so going by the header would give 1
    // s instead of 0.5.
    cut.resize(cut.size() - 4000);
    EXPECT_NEAR(AudioClip::FromBytes(cut, "cut")->Length(), 0.5f, 1e-3f);
    EXPECT_THROW(AudioClip::FromBytes({'I', 'D', '3', 0}, "mp3"), std::runtime_error);
    EXPECT_THROW(AudioClip::FromBytes({}, "empty"), std::runtime_error);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        auto device = std::make_unique<NullAudioDevice>();
        // Taken before the move, because ownership passes to AudioDevice and the tests still need
        // the null type's records.
        null = device.get();
        AudioDevice::Use(std::move(device));
        source = Object::Create("Sfx")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // Sources go first, while the device they play through is still installed.
        world.Clear();
        AudioDevice::Use(nullptr);
        Time::Reset();
    }
    void Step(float seconds) {
        Time::Advance(seconds);
        world.Update();
    }

    World world;
    NullAudioDevice* null = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> tap = AudioClip::FromBytes(Wav(0.2f), "Audio/tap");
    std::shared_ptr<AudioClip> music = AudioClip::FromBytes(Wav(0.2f), "Audio/music");
};

TEST_F(AudioSourceTest, OneShotsAreRecordedAndEndWithTheirClip) {
    source->volume = 0.5f;
    source->PlayOneShot(tap, 0.5f);
    source->PlayOneShot(tap);
    ASSERT_EQ(null->Played().size(), 2u);
    EXPECT_EQ(null->Played()[0].clip, "Audio/tap");
    // Source volume times the scale of the call: 0.5 * 0.5 = 0.25, and 0.5 for the second call,
    // which gives no scale.
    EXPECT_FLOAT_EQ(null->Played()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(null->Played()[1].volume, 0.5f);
    EXPECT_FALSE(null->Played()[0].loop);
    EXPECT_TRUE(source->IsPlaying());
    Step(0.1f);
    EXPECT_TRUE(source->IsPlaying());
    Step(0.15f);
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_EQ(null->Played().size(), 2u);
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStoppedAndFollowsVolumeAndMute) {
    source->loop = true;
    source->clip = music;
    source->Play();
    // Each step alone is longer than the 0.2 s clip, so only looping keeps it going.
    Step(0.25f);
    Step(0.25f);
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_TRUE(null->Played().back().loop);
    int voice = 1;
    source->mute = true;
    // Mute and volume are set as fields, and the running voice picks them up in the next update,
    // so a step is needed before the check.
    Step(0.02f);
    EXPECT_EQ(null->VolumeOf(voice), 0.0f);
    EXPECT_TRUE(source->IsPlaying());  // muted still plays
    source->mute = false;
    source->volume = 0.3f;
    Step(0.02f);
    EXPECT_FLOAT_EQ(null->VolumeOf(voice), 0.3f);
    // Play again restarts rather than layering.
    source->Play();
    EXPECT_FALSE(null->IsPlaying(voice));
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheObjectStopsItsSounds) {
    source->loop = true;
    source->clip = music;
    source->Play();
    source->PlayOneShot(tap);
    source->GetObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetObject()->SetActive(true);
    source->Play();
    Object::Destroy(source->GetObject());
    Step(0.01f);
    // Voice 3 is the Play after re-enabling; the loop and the one-shot before it were 1 and 2. The
    // device is asked because the source has been destroyed.
    EXPECT_FALSE(null->IsPlaying(3));
}

}  // namespace
}  // namespace Engine
