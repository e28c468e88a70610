/*
 * Checks the mixer by playing constant-level clips through an engine into a device that keeps its
 * output, so expected samples are simple sums and products of the levels. Tests advance game time
 * in ticks of 0.1 s and then read the peak or the samples. The listener's pause and volume are
 * static and outlive a test, so they are set afresh before each one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"

namespace rubble {
namespace {

// At this rate a sample index is a time in milliseconds, and a 0.1 s tick is 100 frames.
constexpr int kRate = 1000;  // small numbers keep frame arithmetic readable

// A clip of one constant level makes every mixed sample predictable.
SoundClipRef Constant(float level, double seconds, int rate = kRate) {
  return SoundClip::FromFloat("dc", rate, 1, std::vector<float>(static_cast<std::size_t>(seconds * rate), level));
}

class AudioMixing : public ::testing::Test {
 protected:
  AudioMixing() {
    // An earlier test may have changed these; SumIsLimitedAndMasterVolumeApplies, for one, leaves
    // the volume at 0.25.
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
    auto d = std::make_unique<NullAudioDevice>(kRate);
    // The raw pointer is taken before ownership moves to the audio system, and is valid while the
    // engine keeps that system.
    device = d.get();
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(d)));
  }
  ~AudioMixing() override { AudioListener::SetPause(false); }

  SoundSource& Source(SoundClipRef clip, bool ignorePause = false, bool loop = false) {
    return engine.CreateObject("sound").AddConfigured<SoundSource>([&](SoundSource& s) {
      s.clip = std::move(clip);
      s.ignoreListenerPause = ignorePause;
      s.loop = loop;
    });
  }
  // Left channel of the output since the last call.
  std::vector<float> Left() {
    const std::vector<float> all = device->TakeOutput();
    std::vector<float> left;
    // Output is interleaved left, right, so the left channel sits at the even indexes.
    for (std::size_t i = 0; i < all.size(); i += 2) left.push_back(all[i]);
    return left;
  }

  Engine engine;
  NullAudioDevice* device = nullptr;
};

TEST_F(AudioMixing, ListenerPauseSilencesAllButSourcesThatIgnoreIt) {
  SoundSource& click = Source(Constant(0.5f, 10));
  click.Play();
  AudioListener::SetPause(true);
  engine.RunSeconds(0.5, 0.1);
  // Shows that mixing went on during the pause; otherwise a peak of zero would prove nothing.
  EXPECT_GT(device->FramesMixed(), 0u);
  EXPECT_EQ(device->Peak(), 0.0f) << "only a paused source plays: silence";
  EXPECT_TRUE(click.IsPlaying()) << "held, not stopped";

  SoundSource& music = Source(Constant(0.25f, 10), /*ignorePause=*/true);
  music.Play();
  // Peak covers what was mixed since the last clear, so each phase starts with a clean output.
  device->ClearOutput();
  engine.RunSeconds(0.5, 0.1);
  EXPECT_FLOAT_EQ(device->Peak(), 0.25f) << "the source that ignores the pause is heard, alone";

  AudioListener::SetPause(false);
  device->ClearOutput();
  engine.RunSeconds(0.3, 0.1);
  EXPECT_FLOAT_EQ(device->Peak(), 0.75f) << "both sum once the pause lifts";
}

TEST_F(AudioMixing, PausedSourceResumesWhereItWasHeld) {
  SoundSource& s = Source(Constant(0.5f, 1.0));
  s.Play();
  engine.RunSeconds(0.4, 0.1);
  const double before = s.PlaybackTime();
  AudioListener::SetPause(true);
  // Twice the clip's length: if the position moved during the pause, the clip would have ended
  // here.
  engine.RunSeconds(2.0, 0.1);
  EXPECT_DOUBLE_EQ(s.PlaybackTime(), before);
  AudioListener::SetPause(false);
  // 0.4 s before the pause plus 0.5 s now is 0.9 s of a one-second clip, so it still plays;
  // another 0.3 s takes it past the end.
  engine.RunSeconds(0.5, 0.1);
  EXPECT_TRUE(s.IsPlaying());
  engine.RunSeconds(0.3, 0.1);
  EXPECT_FALSE(s.IsPlaying()) << "a one-second clip ends after one second of unpaused play";
}

TEST_F(AudioMixing, VolumeScalesAndZeroIsSilent) {
  SoundSource& s = Source(Constant(0.8f, 10));
  s.volume = 0.0f;
  s.Play();
  engine.RunSeconds(0.3, 0.1);
  EXPECT_EQ(device->Peak(), 0.0f);
  s.volume = 0.5f;
  engine.Tick(0.1);  // this block ramps from 0 to 0.5
  const std::vector<float> ramp = Left();
  ASSERT_FALSE(ramp.empty());
  EXPECT_LT(ramp.front(), 0.05f) << "no jump at the start of a volume change";
  EXPECT_FLOAT_EQ(ramp.back(), 0.4f);
  engine.Tick(0.1);
  // Once the change has settled the level holds at 0.8 * 0.5 = 0.4.
  for (float v : Left()) ASSERT_FLOAT_EQ(v, 0.4f);
}

TEST_F(AudioMixing, OneShotEndsAndLoopKeepsGoing) {
  SoundSource& once = Source(Constant(0.1f, 0.25));
  SoundSource& looped = Source(Constant(0.2f, 0.25), false, /*loop=*/true);
  once.Play();
  looped.Play();
  engine.RunSeconds(1.0, 0.1);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_TRUE(looped.IsPlaying());
  const std::vector<float> left = Left();
  ASSERT_GE(left.size(), 900u);
  // At 0.1 s both clips sound, 0.1 + 0.2. At 0.8 s the one-shot is long over and the loop is in
  // its fourth pass of 250 frames.
  EXPECT_FLOAT_EQ(left[100], 0.3f);
  EXPECT_FLOAT_EQ(left[800], 0.2f) << "the loop wraps without a gap";
}

TEST_F(AudioMixing, PlayDelayedStartsAfterTheDelay) {
  SoundSource& s = Source(Constant(0.5f, 10));
  // The delay is deliberately not a whole number of ticks: a start rounded to a tick would be 50
  // frames off and miss the tolerance of one frame.
  s.PlayDelayed(0.35);
  EXPECT_TRUE(s.IsPlaying());
  engine.RunSeconds(0.6, 0.1);
  const std::vector<float> left = Left();
  const auto first = std::find_if(left.begin(), left.end(), [](float v) { return v != 0; });
  ASSERT_NE(first, left.end());
  EXPECT_NEAR(static_cast<double>(first - left.begin()), 0.35 * kRate, 1.0);
}

TEST_F(AudioMixing, SumIsLimitedAndMasterVolumeApplies) {
  Source(Constant(0.9f, 10)).Play();
  Source(Constant(0.9f, 10)).Play();
  engine.RunSeconds(0.2, 0.1);
  EXPECT_FLOAT_EQ(device->Peak(), Mixer::kCeiling) << "turned down to just under full scale, not clipped";
  AudioListener::SetVolume(0.25f);
  device->ClearOutput();
  engine.RunSeconds(0.2, 0.1);
  // The two sources sum to 1.8, and 1.8 * 0.25 = 0.45 needs no limiting. Were the volume applied
  // after the limiter, the peak would be a quarter of the ceiling instead.
  EXPECT_FLOAT_EQ(device->Peak(), 0.45f);
}

// A burst louder than full scale: no sample reaches it, the burst keeps its shape (turned down,
// not flattened), and once it ends quiet sounds play at their own level again.
TEST(MixerLimiter, NoSampleReachesFullScaleAndTheGainComesBack) {
  // This test does not use the fixture, so it resets the shared listener state itself.
  AudioListener::SetPause(false);
  AudioListener::SetVolume(1);
  Engine engine;
  const struct {
    const char* name;
    // The levels sum to 1.8, 2.75 and 1.0. The last matters because samples must stay strictly
    // below 1, so even an exact 1 has to be turned down.
    std::vector<float> levels;  // one constant source each
  } bursts[] = {{"two at 0.9", {0.9f, 0.9f}}, {"five explosions", {0.8f, -0.3f, 0.95f, 0.7f, 0.6f}}, {"one at exactly 1", {1.0f}}};
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.name);
    std::vector<SoundSource*> sources;
    for (float level : burst.levels) {
      auto& s = engine.CreateObject("boom").AddConfigured<SoundSource>([&](SoundSource& src) { src.clip = Constant(level, 0.3); });
      s.Play();
      sources.push_back(&s);
    }
    // The mixer is driven directly, without a device, and is new for each burst so that no gain
    // reduction carries over.
    Mixer mixer(kRate);
    // Two channels of kRate frames, one second in all.
    std::vector<float> out(2 * kRate);
    mixer.Mix(out.data(), kRate);  // one second: 0.3 s of burst, then silence
    for (float v : out) ASSERT_LT(std::fabs(v), 1.0f);
    EXPECT_NEAR(std::fabs(out[0]), Mixer::kCeiling, 1e-4f) << "the first loud sample is already turned down";
    EXPECT_FLOAT_EQ(mixer.Gain(), 1.0f) << "back to full gain within the release time";
    // Removes this burst's sources so that the next one is mixed from its own.
    for (SoundSource* s : sources) engine.DestroyImmediate(&s->Object());
  }
}

TEST_F(AudioMixing, ClipRateIsConvertedToTheOutputRate) {
  // The clip has 250 frames. Read one for one at the output rate it would end after 0.25 s, and
  // the check at 0.4 s would fail.
  SoundSource& s = Source(Constant(0.5f, 0.5, kRate / 2));  // half the output rate
  s.Play();
  engine.RunSeconds(0.4, 0.1);
  EXPECT_TRUE(s.IsPlaying());
  engine.RunSeconds(0.2, 0.1);
  EXPECT_FALSE(s.IsPlaying()) << "plays for its length in seconds, not in frames";
}

TEST_F(AudioMixing, DisabledOrDestroyedSourcesFallSilent) {
  SoundSource& a = Source(Constant(0.5f, 10));
  SoundSource& b = Source(Constant(0.25f, 10));
  a.Play();
  b.Play();
  a.Object().SetActive(false);
  // Deactivating must show at once, before any tick, while the destroyed source is given a tick to
  // go.
  EXPECT_FALSE(a.IsPlaying());
  engine.Destroy(&b.Object());
  engine.Tick(0.1);
  // Drops whatever was mixed during that tick, so the peak covers the time after both sources are
  // gone.
  device->ClearOutput();
  engine.RunSeconds(0.3, 0.1);
  EXPECT_EQ(device->Peak(), 0.0f);
  // The list of enabled sources is static, so an entry left behind would reach later tests.
  EXPECT_TRUE(SoundSource::Enabled().empty());
}

TEST_F(AudioMixing, StereoClipKeepsItsChannels) {
  SoundSource& s = Source(SoundClip::FromFloat("lr", kRate, 2, {0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f}));
  // Four frames last 4 ms, far less than the tick, so the clip loops to fill it.
  s.loop = true;
  s.Play();
  engine.Tick(0.1);
  const std::vector<float> out = device->TakeOutput();
  ASSERT_GE(out.size(), 4u);
  // Indexes 2 and 3 are the left and right samples of the second frame; swapped or blended
  // channels would change both values.
  EXPECT_FLOAT_EQ(out[2], 0.5f);
  EXPECT_FLOAT_EQ(out[3], -0.25f);
}

}  // namespace
}  // namespace rubble
