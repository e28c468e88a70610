#pragma once
// A sound clip: immutable PCM samples shared by every source that plays it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rubble {

class SoundClip;
/// Clips are shared, immutable assets.
using SoundClipRef = std::shared_ptr<const SoundClip>;

class SoundClip {
 public:
  /// Interleaved float samples in [-1, 1]; channels 1 (mono) or 2 (stereo). A trailing partial
  /// frame is dropped; bad rates or channel counts give an empty clip and a warning.
  static SoundClipRef FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples);
  /// Interleaved signed 16-bit samples, converted to float.
  static SoundClipRef FromInt16(std::string name, int sampleRate, int channels, std::span<const std::int16_t> samples);

  const std::string& Name() const { return name; }
  int SampleRate() const { return sampleRate; }
  int Channels() const { return channels; }
  std::size_t FrameCount() const { return frames; }
  /// Seconds.
  double Length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
  float Sample(std::size_t frame, int channel) const {
    return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
  }
  const std::vector<float>& Samples() const { return samples; }

  SoundClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

 private:
  std::string name;
  int sampleRate = 0;
  int channels = 1;
  std::size_t frames = 0;
  std::vector<float> samples;
};

}  // namespace rubble
