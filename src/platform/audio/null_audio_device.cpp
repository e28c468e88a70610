/*
 * Turns elapsed real time into whole stereo frames, has the mixer fill a scratch block with them
 * and appends it to a history trimmed to the newest samples.
 */
#include "platform/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"

namespace rubble {

NullAudioDevice::NullAudioDevice(int sampleRate, double keepSeconds)
    : rate(sampleRate > 0 ? sampleRate : 48000),
      keepSamples(static_cast<std::size_t>(std::max(0.0, keepSeconds) * rate) * 2) {}

void NullAudioDevice::Update(Mixer& mixer, double realSeconds) {
  if (!(realSeconds > 0)) return;
  // At 48000 Hz, 0.01001 s asks for 480.48 frames: 480 are mixed and 0.48 waits in carry, so
  // rounding does not drift.
  const double wanted = carry + realSeconds * rate;
  const double whole = std::floor(wanted);
  carry = wanted - whole;
  Render(mixer, static_cast<int>(whole));
}

void NullAudioDevice::Render(Mixer& mixer, int frames) {
  if (frames <= 0) return;
  block.resize(2 * static_cast<std::size_t>(frames));
  mixer.Mix(block.data(), frames);
  framesMixed += static_cast<std::size_t>(frames);
  output.insert(output.end(), block.begin(), block.end());
  // Both sizes are even, so trimming from the front never splits a left/right pair.
  if (output.size() > keepSamples) {
    const std::size_t drop = output.size() - keepSamples;
    output.erase(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(drop));
  }
}

std::vector<float> NullAudioDevice::TakeOutput() {
  std::vector<float> out;
  out.swap(output);
  return out;
}

float NullAudioDevice::Peak() const { return PeakOf(output); }

float PeakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace rubble
