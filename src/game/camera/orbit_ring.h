#pragma once
// One horizontal ring of the orbit camera's surface of revolution, and the names of the three
// rings a ThirdPersonCamera holds.
#include <cmath>

#include "platform/math/color.h"

namespace rubble {

enum class OrbitPosition { Top = 0, Middle = 1, Bottom = 2 };

struct OrbitRing {
  float radius = 3;      ///< horizontal distance from the followed object, world units
  float height = 2.5f;   ///< height along the camera's up vector, world units
  Color color = Color::Red();  ///< for drawing the ring in tools only

  OrbitRing() = default;
  OrbitRing(float r, float h, Color c) : radius(r), height(h), color(c) {}
  OrbitRing(float r, float h) : radius(r), height(h), color(Color::Green()) {}

  /// Straight-line distance from the followed object to a point on the ring.
  float GetBorderDistanceToReference() const { return std::sqrt(radius * radius + height * height); }
};

}  // namespace rubble
