/*
 * Plays clips through SDL_mixer, decoding each one on first use and caching the chunk by the
 * clip's address. Play puts the chunk on a free channel and writes a new voice id into that
 * channel's entry of _channelVoice. The other calls look the id up there, so a voice whose channel
 * has since been taken over is no longer found.
 */
#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA's own error printer writes several lines to standard error when there is no sound card;
// the failure reaches us through SDL as well and is logged once, so its printer says nothing.
// SDL loads the same library by the same name, so a handler set here is the one it meets.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    // Kept open for the life of the process, as SDL keeps it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(SayNothing);
}
#else
void QuietAlsa() {}
#endif

// Adding 0.5 rounds to the nearest step: with a maximum of 128, a volume of 0.7 gives 89.6 + 0.5,
// cut to 90.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

// A cache entry for one clip. The weak token expires with the clip, which shows that the chunk is
// stale even if a new clip sits at the same address.
struct SdlMixerAudioDevice::Decoded {
    std::weak_ptr<const void> alive;
    Mix_Chunk* chunk = nullptr;
    bool failed = false;
};

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open() {
    // Must come before SDL starts its audio, so that the handler is in place for the first ALSA
    // message.
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio subsystem (") + SDL_GetError() + "), sounds are only recorded");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: cannot open the audio device (") + Mix_GetError() + "), sounds are only recorded");
        // The mixer and the SDL subsystem were already started, so both are shut down before
        // giving up.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice());
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    // Channels stop before the chunks they read are freed, and the chunks go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, decoded] : _chunks)
        if (decoded->chunk) Mix_FreeChunk(decoded->chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioDevice::ChunkFor(const AudioClip& clip) {
    // Creates an empty slot for an address not seen before; the two checks below then tell a dead
    // entry from a missing one.
    auto& slot = _chunks[&clip];
    if (slot && slot->alive.expired()) {
        // A dead clip's chunk may still be playing on a channel; halt those first.
        for (int ch = 0; ch < CHANNELS; ++ch)
            if (Mix_GetChunk(ch) == slot->chunk) Mix_HaltChannel(ch);
        if (slot->chunk) Mix_FreeChunk(slot->chunk);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<Decoded>();
        slot->alive = clip.AliveToken();
        SDL_RWops* rw = SDL_RWFromConstMem(clip.Bytes().data(), static_cast<int>(clip.Bytes().size()));
        // The 1 makes the loader close the stream, even on failure.
        slot->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        // The slot stays in place with a null chunk, so a clip that cannot be decoded is logged
        // once and later plays return 0 without another try.
        if (!slot->chunk) {
            Log::Error("Audio: cannot decode " + clip.Name() + ": " + Mix_GetError());
            slot->failed = true;
        }
    }
    return slot->chunk;
}

int SdlMixerAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk) return 0;
    // Channel -1 asks for any free one; a loop count of -1 repeats endlessly and 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) {
        Log::Warning("Audio: no free channel for " + clip->Name());
        return 0;
    }
    // A channel keeps the volume of its previous sound, so it is set anew for each voice.
    Mix_Volume(channel, MixVolume(volume));
    int voice = _nextVoice++;
    // Overwriting the entry retires the earlier voice: if voice 7 ended on channel 3 and voice 9
    // starts there, ChannelOf(7) returns -1.
    _channelVoice[static_cast<size_t>(channel)] = voice;
    return voice;
}

int SdlMixerAudioDevice::ChannelOf(int voice) const {
    // 0 marks a channel without a voice, so looking it up would match an idle channel.
    if (voice <= 0) return -1;
    auto it = std::find(_channelVoice.begin(), _channelVoice.end(), voice);
    return it == _channelVoice.end() ? -1 : static_cast<int>(it - _channelVoice.begin());
}

void SdlMixerAudioDevice::Stop(int voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channelVoice[static_cast<size_t>(channel)] = 0;
}

void SdlMixerAudioDevice::SetVolume(int voice, float volume) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlMixerAudioDevice::IsPlaying(int voice) const {
    int channel = ChannelOf(voice);
    // A voice that ended by itself keeps its entry until the channel is reused, so the mixer is
    // asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioDevice::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(_channelVoice.begin(), _channelVoice.end(), 0);
}

}  // namespace Engine
