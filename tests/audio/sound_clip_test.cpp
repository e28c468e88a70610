/*
 * Checks how raw samples become a clip: scaling, frame count and length, and the empty clip that a
 * refused format gives.
 */
#include "platform/audio/sound_clip.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace rubble {
namespace {

TEST(SoundClip, Int16IsConvertedAndPartialFramesDropped) {
  // Five values in two channels make two whole frames, and the 7 is dropped. 16384 / 32768 is
  // exactly 0.5, while 32767 falls just short of 1.
  const std::int16_t pcm[] = {32767, -32768, 0, 16384, 7};
  const SoundClipRef c = SoundClip::FromInt16("pcm", 44100, 2, pcm);
  EXPECT_EQ(c->FrameCount(), 2u);
  EXPECT_NEAR(c->Sample(0, 0), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(c->Sample(0, 1), -1.0f);
  EXPECT_FLOAT_EQ(c->Sample(1, 1), 0.5f);
  EXPECT_DOUBLE_EQ(c->Length(), 2.0 / 44100);
}

TEST(SoundClip, UnsupportedFormatGivesAnEmptyClip) {
  Log::SetConsoleEcho(false);
  LogCapture log;
  EXPECT_EQ(SoundClip::FromFloat("six", 48000, 6, std::vector<float>(12, 0.1f))->FrameCount(), 0u);
  EXPECT_EQ(SoundClip::FromFloat("norate", 0, 1, std::vector<float>(12, 0.1f))->FrameCount(), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  Log::SetConsoleEcho(true);
}

}  // namespace
}  // namespace rubble
