#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/sound_source.h"

namespace rubble {

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  const bool paused = AudioListener::Paused();
  for (SoundSource* s : SoundSource::Enabled()) s->MixInto(out, frames, rate, paused);
  const float master = AudioListener::Volume();
  // The limiter turns the gain down at once on a frame that would pass the ceiling (so no sample
  // ever does) and lets it back up linearly, reaching full gain within kReleaseSeconds: a burst
  // of explosions gets quieter for a moment instead of clipping.
  const float release = 1.0f / (kReleaseSeconds * static_cast<float>(rate));
  for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
    float& l = out[2 * f];
    float& r = out[2 * f + 1];
    l = std::isfinite(l) ? l * master : 0.0f;
    r = std::isfinite(r) ? r * master : 0.0f;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
    gain = wanted < gain ? wanted : std::min(wanted, gain + release);
    l = std::clamp(l * gain, -kCeiling, kCeiling);
    r = std::clamp(r * gain, -kCeiling, kCeiling);
  }
}

}  // namespace rubble
