#include "platform/audio/mixer.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/sound_source.h"

namespace rubble {

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  const bool paused = AudioListener::Paused();
  for (SoundSource* s : SoundSource::Enabled()) s->MixInto(out, frames, rate, paused);
  const float master = AudioListener::Volume();
  for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

}  // namespace rubble
