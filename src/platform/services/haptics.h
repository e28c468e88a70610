#pragma once
// Haptics: one emphasis pulse, routed to the device's vibrate.
#include <functional>
#include <optional>

namespace rubble {

struct HapticPulse {
  float amplitude = 1;  ///< 0..1
  float frequency = 1;  ///< 0..1, sharpness of the pulse
};

class Haptics {
 public:
  /// Plays one short pulse; both values are limited to 0..1. Does not read any setting.
  static void PlayEmphasis(float amplitude, float frequency);
  /// Where pulses go (the device's vibrate); empty: they are only counted.
  static void SetDeviceVibrate(std::function<void(const HapticPulse&)> vibrate);
  static int PulseCount();
  static std::optional<HapticPulse> LastPulse();
  static void Reset();
};

}  // namespace rubble
