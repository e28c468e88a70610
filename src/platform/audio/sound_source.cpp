/*
 * Plays a clip by stepping a fractional cursor through its frames and adding interpolated,
 * volume-scaled samples to a shared output block. Enabling lists the source in a global registry,
 * and disabling or destroying it takes it out. Play and Stop only set state; MixInto does the
 * progress, counting down the delay, wrapping loops and ending finished clips.
 */
#include "platform/audio/sound_source.h"

#include <algorithm>
#include <cmath>

namespace rubble {
namespace {
std::vector<SoundSource*>& Registry() {
  static std::vector<SoundSource*> sources;
  return sources;
}
float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0
}  // namespace

// listed is not copied, so a copy enters the registry through its own OnEnable.
SoundSource::SoundSource(const SoundSource& o)
    : ComponentOf<SoundSource>(o),
      clip(o.clip),
      volume(o.volume),
      loop(o.loop),
      ignoreListenerPause(o.ignoreListenerPause),
      playOnEnable(o.playOnEnable) {}

// The registry holds raw pointers, so a source must leave it before its memory goes.
SoundSource::~SoundSource() { Unlist(); }

const std::vector<SoundSource*>& SoundSource::Enabled() { return Registry(); }

void SoundSource::OnEnable() {
  // Guards against a second entry, which would make the source appear twice in Enabled.
  if (!listed) {
    Registry().push_back(this);
    listed = true;
  }
  if (playOnEnable) Play();
}

void SoundSource::OnDisable() {
  Stop();
  Unlist();
}

void SoundSource::Unlist() {
  if (!listed) return;
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  listed = false;
}

void SoundSource::Play() { PlayDelayed(0); }

void SoundSource::PlayDelayed(double seconds) {
  playing = clip && clip->FrameCount() > 0;
  cursor = 0;
  delay = seconds > 0 ? seconds : 0;
  // Makes the first block start at the target volume instead of ramping from an earlier playback.
  appliedVolume = -1;
}

void SoundSource::Stop() {
  playing = false;
  cursor = 0;
  delay = 0;
}

double SoundSource::PlaybackTime() const { return clip ? cursor / clip->SampleRate() : 0.0; }

void SoundSource::MixInto(float* out, int frames, int outRate, bool listenerPaused) {
  if (!playing || frames <= 0 || outRate <= 0) return;
  if (listenerPaused && !ignoreListenerPause) return;  // held: no sound, no progress
  if (!clip || clip->FrameCount() == 0) {
    playing = false;
    return;
  }
  int start = 0;
  if (delay > 0) {
    const double delayFrames = delay * outRate;
    if (delayFrames >= frames) {
      delay -= static_cast<double>(frames) / outRate;
      return;
    }
    // Rounds up so sound never starts early: a delay of 100.2 frames starts at frame 101 of a
    // 256-frame block.
    start = static_cast<int>(std::ceil(delayFrames));
    delay = 0;
  }
  const SoundClip& c = *clip;
  // Clip frames per output frame: a 22050 Hz clip at 44100 Hz advances by 0.5.
  const double step = static_cast<double>(c.SampleRate()) / outRate;
  const double length = static_cast<double>(c.FrameCount());
  const std::size_t last = c.FrameCount() - 1;
  const bool stereo = c.Channels() == 2;
  const float target = Clamp01(volume);
  const float from = appliedVolume < 0 ? target : appliedVolume;
  const int span = frames - start;
  for (int i = start; i < frames; ++i) {
    if (cursor >= length) {
      if (!loop) {
        playing = false;
        cursor = 0;
        break;
      }
      // Keeps the overshoot: 100.5 in a 100-frame clip becomes 0.5, so loops hold their timing.
      cursor = std::fmod(cursor, length);
    }
    const auto idx = static_cast<std::size_t>(cursor);
    const float frac = static_cast<float>(cursor - static_cast<double>(idx));
    // The last frame blends into the first when looping, otherwise it holds its own value.
    const std::size_t next = idx < last ? idx + 1 : (loop ? 0 : idx);
    const float l = c.Sample(idx, 0) + (c.Sample(next, 0) - c.Sample(idx, 0)) * frac;
    const float r = stereo ? c.Sample(idx, 1) + (c.Sample(next, 1) - c.Sample(idx, 1)) * frac : l;
    // The + 1 makes the block's last frame reach the target exactly.
    const float g = from + (target - from) * static_cast<float>(i - start + 1) / static_cast<float>(span);
    out[2 * i] += l * g;
    out[2 * i + 1] += r * g;
    cursor += step;
  }
  // Ends the clip in the block that used it up, so IsPlaying does not stay true until the next
  // mix.
  if (playing && !loop && cursor >= length) {
    playing = false;
    cursor = 0;
  }
  appliedVolume = target;
}

}  // namespace rubble
