/*
 * Compares the half width that must fit on screen with the half width seen at the given distance,
 * and returns the ratio as a distance multiplier.
 */
#include "game/camera/framing.h"

#include <algorithm>
#include <cmath>

namespace rubble {

float FramingDistanceScale(float aspect, float verticalFov, float distance, float halfWidth, float maxScale) {
  // The negated comparisons also turn away NaN, which would slip past plain <= 0 tests.
  if (!(aspect > 0) || !(verticalFov > 0) || !(distance > 0) || !(halfWidth > 0)) return 1;
  constexpr float kDegrees = 3.14159265f / 180.0f;
  const float tanHalfHorizontal = std::tan(verticalFov * 0.5f * kDegrees) * aspect;
  const float seen = distance * tanHalfHorizontal;
  return std::clamp(halfWidth / seen, 1.0f, std::max(1.0f, maxScale));
}

}  // namespace rubble
