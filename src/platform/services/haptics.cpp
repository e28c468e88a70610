/*
 * Limits each pulse to the valid range, counts and remembers it, then passes it to the device
 * function if one is set. For example, amplitude 1.5 and frequency -0.2 give a pulse of 1 and 0.
 */
#include "platform/services/haptics.h"

#include <algorithm>

namespace rubble {
namespace {
struct HapticsState {
  std::function<void(const HapticPulse&)> vibrate;
  int count = 0;
  std::optional<HapticPulse> last;
};
HapticsState& S() {
  static HapticsState s;
  return s;
}
float Unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0
}  // namespace

void Haptics::PlayEmphasis(float amplitude, float frequency) {
  const HapticPulse p{Unit(amplitude), Unit(frequency)};
  HapticsState& s = S();
  ++s.count;
  s.last = p;
  if (s.vibrate) s.vibrate(p);
}

void Haptics::SetDeviceVibrate(std::function<void(const HapticPulse&)> vibrate) { S().vibrate = std::move(vibrate); }
int Haptics::PulseCount() { return S().count; }
std::optional<HapticPulse> Haptics::LastPulse() { return S().last; }
// Also drops the device function, which must be set again afterwards.
void Haptics::Reset() { S() = HapticsState{}; }

}  // namespace rubble
