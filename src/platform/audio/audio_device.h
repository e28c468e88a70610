#pragma once
// Where mixed sound goes. The audio system calls Update once per frame on the main thread; the
// device pulls as many frames from the mixer as it needs, so sources are only ever touched on
// the main thread.
#include <memory>

namespace rubble {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Output rate in frames per second.
  virtual int SampleRate() const = 0;
  /// realSeconds: real time since the previous update.
  virtual void Update(Mixer& mixer, double realSeconds) = 0;
};

/// Opens the default output through SDL (SDL_AUDIODRIVER picks the driver; "dummy" for
/// headless runs). Null, with an error line, when no device can be opened.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int sampleRate = 48000);

}  // namespace rubble
