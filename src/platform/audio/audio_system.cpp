#include "platform/audio/audio_system.h"

#include "platform/audio/null_audio_device.h"
#include "platform/core/time.h"

namespace rubble {

namespace {
std::unique_ptr<AudioDevice> OrNull(std::unique_ptr<AudioDevice> d) {
  return d ? std::move(d) : std::make_unique<NullAudioDevice>();
}
}  // namespace

// The mixer's rate is read from device, so device must stay declared before mixer in the class.
AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> d) : device(OrNull(std::move(d))), mixer(device->SampleRate()) {}

void AudioSystem::EndFrame() {
  const double now = Time::RealTime();
  const double elapsed = lastRealTime < 0 ? Time::UnscaledDelta() : now - lastRealTime;
  // While the game is suspended its sound is not mixed (the device plays silence), and the
  // time in front of it is not made up afterwards.
  if (elapsed > 0 && !Time::State().suspended) device->Update(mixer, elapsed);
  lastRealTime = now;
}

}  // namespace rubble
