// SDL output backend. Mixing stays on the main thread: each frame the device tops up SDL's queue
// to a small lead instead of mixing inside SDL's audio thread.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(SDL_AudioDeviceID d, int r) : device(d), rate(r) { SDL_PauseAudioDevice(device, 0); }
  ~SdlAudioDevice() override {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  int SampleRate() const override { return rate; }
  void Update(Mixer& mixer, double realSeconds) override {
    constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(float));
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device) / kFrameBytes);
    // Keep about two frames of sound ahead of the device, and never less than 50 ms.
    const int lead = std::max(static_cast<int>(rate * 0.05), static_cast<int>(realSeconds * rate * 2));
    const int frames = std::min(lead - queued, rate);  // at most one second per update
    if (frames <= 0) return;
    block.resize(2 * static_cast<std::size_t>(frames));
    mixer.Mix(block.data(), frames);
    if (SDL_QueueAudio(device, block.data(), static_cast<Uint32>(frames * kFrameBytes)) != 0 && !warned) {
      Log::Warning(std::string("Audio: cannot queue sound: ") + SDL_GetError());
      warned = true;
    }
  }

 private:
  SDL_AudioDeviceID device;
  int rate;
  std::vector<float> block;
  bool warned = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(int sampleRate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("Audio: cannot start SDL audio: ") + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate > 0 ? sampleRate : 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Log::Error(std::string("Audio: cannot open an output device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioDevice>(device, want.freq);
}

}  // namespace rubble
