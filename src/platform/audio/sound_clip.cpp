/*
 * Builds clips from float or 16-bit samples; both factories end in the constructor, which settles
 * the format before counting frames.
 */
#include "platform/audio/sound_clip.h"

#include "platform/core/log.h"

namespace rubble {

SoundClip::SoundClip(std::string n, int rate, int ch, std::vector<float> s)
    : name(std::move(n)), sampleRate(rate), channels(ch), samples(std::move(s)) {
  if (sampleRate <= 0 || (channels != 1 && channels != 2)) {
    Log::Warning("Sound clip " + name + ": unsupported format (" + std::to_string(sampleRate) + " Hz, " +
                 std::to_string(channels) + " channels); the clip is empty");
    // A positive rate and one channel keep later divisions by them defined.
    sampleRate = sampleRate > 0 ? sampleRate : 44100;
    channels = 1;
    samples.clear();
  }
  frames = samples.size() / static_cast<std::size_t>(channels);
  // Five stereo samples make two frames, so the fifth is cut off.
  samples.resize(frames * static_cast<std::size_t>(channels));
}

SoundClipRef SoundClip::FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples) {
  return std::make_shared<const SoundClip>(std::move(name), sampleRate, channels, std::move(samples));
}

SoundClipRef SoundClip::FromInt16(std::string name, int sampleRate, int channels, std::span<const std::int16_t> in) {
  std::vector<float> out(in.size());
  // Maps -32768 to exactly -1 and 32767 to just under 1.
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(in[i]) / 32768.0f;
  return FromFloat(std::move(name), sampleRate, channels, std::move(out));
}

}  // namespace rubble
