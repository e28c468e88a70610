/*
 * Checks that haptic pulses reach an installed vibrate callback with their values brought into
 * range, and that the destruction extension gives repeatable random numbers for a seed.
 */
#include "platform/services/haptics.h"

#include <cmath>

#include "platform/services/destruction_extension.h"
#include "services/services_fixture.h"

namespace rubble {
namespace {

using HapticsAndExtension = test::ServicesTest;

TEST_F(HapticsAndExtension, EmphasisPulseReachesTheDeviceVibrate) {
  std::vector<HapticPulse> vibrated;
  Haptics::SetDeviceVibrate([&](const HapticPulse& p) { vibrated.push_back(p); });
  Haptics::PlayEmphasis(1, 1);
  // Out-of-range input is clamped and not rejected: amplitude 3 becomes 1 and frequency -1 becomes
  // 0.
  Haptics::PlayEmphasis(3, -1);
  // A NaN amplitude becomes 0 while the valid frequency of 0.5 is kept, and the pulse still
  // counts.
  Haptics::PlayEmphasis(NAN, 0.5f);
  ASSERT_EQ(vibrated.size(), 3u);
  EXPECT_EQ(Haptics::PulseCount(), 3);
  EXPECT_EQ(vibrated[0].amplitude, 1.0f);
  EXPECT_EQ(vibrated[1].amplitude, 1.0f);
  EXPECT_EQ(vibrated[1].frequency, 0.0f);
  EXPECT_EQ(vibrated[2].amplitude, 0.0f);
  EXPECT_EQ(Haptics::LastPulse()->frequency, 0.5f);
}

TEST_F(HapticsAndExtension, DestructionExtensionForwardsVersionAndSeed) {
  EXPECT_EQ(DestructionExtension::Version(), 10000);
  auto sequence = [](std::int32_t seed) {
    // Setting the seed restarts the sequence, which is what makes two calls with the same seed
    // comparable.
    DestructionExtension::setSeed(seed);
    std::vector<std::uint32_t> s;
    for (int i = 0; i < 4; ++i) s.push_back(DestructionExtension::NextRandom());
    return s;
  };
  EXPECT_EQ(sequence(42), sequence(42));
  EXPECT_NE(sequence(42), sequence(43));
  EXPECT_NE(sequence(0), std::vector<std::uint32_t>(4, 0u)) << "seed 0 does not stall the sequence";
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace rubble
