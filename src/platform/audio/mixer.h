#pragma once
// Sums every playing sound source into interleaved stereo float frames.

namespace rubble {

class Mixer {
 public:
  /// Output rate in frames per second.
  explicit Mixer(int sampleRate = 48000) : rate(sampleRate > 0 ? sampleRate : 48000) {}
  int SampleRate() const { return rate; }
  /// Overwrites out[0 .. 2*frames) with the next frames of every enabled, playing source, scaled
  /// by the listener volume and limited to [-1, 1]. Advances the sources.
  void Mix(float* out, int frames);

 private:
  int rate;
};

}  // namespace rubble
