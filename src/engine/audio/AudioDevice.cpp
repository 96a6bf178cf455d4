/*
 * Keeps the current audio device in a slot taken from the current Context. The slot starts with a
 * null device and Use never leaves it empty, so Current can always dereference it.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Context.h"

namespace Engine {

namespace {
struct DeviceSlot {
    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
};

std::unique_ptr<AudioDevice>& TheDevice() { return Context::Current().Get<DeviceSlot>().device; }
}  // namespace

AudioDevice& AudioDevice::Current() { return *TheDevice(); }

void AudioDevice::Use(std::unique_ptr<AudioDevice> device) {
    TheDevice() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

}  // namespace Engine
