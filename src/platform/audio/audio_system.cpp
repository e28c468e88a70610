/*
 * Passes the mixer to the output device once per frame with the real time elapsed.
 */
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
  // lastRealTime starts at -1: the first frame has no earlier reading and uses the unscaled frame
  // time.
  const double elapsed = lastRealTime < 0 ? Time::UnscaledDelta() : now - lastRealTime;
  if (elapsed > 0) device->Update(mixer, elapsed);
  lastRealTime = now;
}

}  // namespace rubble
