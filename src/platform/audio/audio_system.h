#pragma once
// Drives audio from the frame loop: once per frame, after scene changes and destroys, the
// device pulls the real time's worth of mixed sound.
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine_system.h"

namespace rubble {

class AudioSystem final : public EngineSystem {
 public:
  /// Owns the device; none gives a NullAudioDevice.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);

  AudioDevice& Device() { return *device; }
  Mixer& GetMixer() { return mixer; }

  void EndFrame() override;

 private:
  std::unique_ptr<AudioDevice> device;
  Mixer mixer;
  double lastRealTime = -1;
};

}  // namespace rubble
