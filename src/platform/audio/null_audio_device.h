#pragma once
// An output that keeps what it is given: exactly the frames of the real time that passed, so a
// test can read what a player would have heard.
#include <cstddef>
#include <vector>

#include "platform/audio/audio_device.h"

namespace rubble {

class NullAudioDevice final : public AudioDevice {
 public:
  /// Keeps at most keepSeconds of the newest output.
  explicit NullAudioDevice(int sampleRate = 48000, double keepSeconds = 10);

  int SampleRate() const override { return rate; }
  void Update(Mixer& mixer, double realSeconds) override;
  /// Mixes exactly this many frames (tests that want block-exact control).
  void Render(Mixer& mixer, int frames);

  /// Interleaved stereo frames kept so far.
  const std::vector<float>& Output() const { return output; }
  std::vector<float> TakeOutput();
  void ClearOutput() { output.clear(); }
  /// Largest absolute sample kept (0 for silence).
  float Peak() const;
  std::size_t FramesMixed() const { return framesMixed; }

 private:
  int rate;
  std::size_t keepSamples;
  double carry = 0;  // fraction of a frame owed from earlier updates
  std::size_t framesMixed = 0;
  std::vector<float> output;
  std::vector<float> block;
};

/// Largest absolute value in interleaved samples.
float PeakOf(const std::vector<float>& samples);

}  // namespace rubble
