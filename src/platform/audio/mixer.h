#pragma once
// Sums every playing sound source into interleaved stereo float frames.

namespace rubble {

class Mixer {
 public:
  /// Output rate in frames per second.
  explicit Mixer(int sampleRate = 48000) : rate(sampleRate > 0 ? sampleRate : 48000) {}
  int SampleRate() const { return rate; }
  /// Highest magnitude of a mixed sample: just under full scale, so no sample clips.
  static constexpr float kCeiling = 0.98f;
  /// Longest time the limiter takes to return to full gain after a loud burst, seconds.
  static constexpr float kReleaseSeconds = 0.1f;

  /// Overwrites out[0 .. 2*frames) with the next frames of every enabled, playing source, scaled
  /// by the listener volume and limited to within kCeiling. Advances the sources.
  void Mix(float* out, int frames);
  /// Limiter gain now (1 = untouched).
  float Gain() const { return gain; }

 private:
  int rate;
  float gain = 1.0f;
};

}  // namespace rubble
