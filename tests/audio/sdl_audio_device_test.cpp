#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"

namespace rubble {
namespace {

// Checks that the device opens, takes mixed sound and closes, on SDL's silent driver.
TEST(SdlAudioDevice, OpensAndTakesMixedSound) {
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);  // headless even when run by hand
  auto device = OpenSdlAudioDevice(48000);
  if (!device) GTEST_SKIP() << "no SDL audio driver available";
  Engine engine;
  SoundSource& s = engine.CreateObject("s").AddComponent<SoundSource>();
  s.clip = ProceduralSounds::Shared().click;
  s.Play();
  Mixer mixer(device->SampleRate());
  for (int i = 0; i < 10; ++i) device->Update(mixer, 1.0 / 60);
  EXPECT_FALSE(s.IsPlaying()) << "the queue lead covers the whole click";
  device.reset();
}

}  // namespace
}  // namespace rubble
