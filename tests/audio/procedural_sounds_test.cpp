/*
 * Checks the generated clips as plain sample data, with no audio device: the shared set for level,
 * length and loop joins, and two fresh sets for repeatability.
 */
#include "platform/audio/procedural_sounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rubble {
namespace {

TEST(ProceduralSounds, EveryClipIsAudibleAndInRange) {
  const ProceduralSounds& p = ProceduralSounds::Shared();
  for (const SoundClipRef& c : p.All()) {
    ASSERT_TRUE(c);
    SCOPED_TRACE(c->Name());
    EXPECT_EQ(p.Find(c->Name()), c);
    EXPECT_GT(c->FrameCount(), 0u);
    float peak = 0;
    for (float s : c->Samples()) {
      // Must come before the peak: std::max(peak, NaN) keeps peak, so a NaN sample would otherwise
      // go unnoticed.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
  }
  EXPECT_LT(p.click->Length(), 0.2) << "a click is short";
  EXPECT_GT(p.menuMusic->Length(), 10.0);
}

// A loop whose last sample is far from its first clicks at every repeat.
TEST(ProceduralSounds, LoopsJoinWithoutASeam) {
  const ProceduralSounds& p = ProceduralSounds::Shared();
  for (const SoundClipRef& c : {p.wind, p.engineHum, p.menuMusic, p.gameplayMusic, p.tankMusic}) {
    SCOPED_TRACE(c->Name());
    const auto& s = c->Samples();
    float largestStep = 0;
    // The biggest jump between neighbours inside the clip sets the limit for the jump from its
    // last sample back to its first.
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep + 1e-6f);
  }
}

TEST(ProceduralSounds, SameRateGivesSameSamples) {
  // Samples are compared without tolerance, so a generator that drew on unseeded randomness would
  // fail here.
  const ProceduralSounds a = ProceduralSounds::Generate(8000);
  const ProceduralSounds b = ProceduralSounds::Generate(8000);
  EXPECT_EQ(a.explosion->Samples(), b.explosion->Samples());
  EXPECT_EQ(a.gameplayMusic->Samples(), b.gameplayMusic->Samples());
  EXPECT_EQ(a.thunder->SampleRate(), 8000);
}

}  // namespace
}  // namespace rubble
