#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"

namespace Engine {

namespace {
std::unique_ptr<AudioDevice>& TheDevice() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& AudioDevice::Current() { return *TheDevice(); }

void AudioDevice::Use(std::unique_ptr<AudioDevice> device) {
    TheDevice() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

}  // namespace Engine
