/*
 * Value arithmetic on pairs of floats: operators return new vectors, while the compound forms
 * change the left side and return it for chaining. Equality is by distance, so it is not
 * transitive and does not suit hash keys.
 */
#pragma once
#include <cmath>

#include "platform/math/mathf.h"

namespace rubble {

/// Two-component single-precision vector (screen positions, texture coordinates).
struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked; Normalized tests the length before it divides here.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }

  float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root; compare it with a squared limit, as operator== does.
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    const float l = Length();
    // Too short to have a reliable direction: the result is zero, not a unit vector, so callers
    // must allow for it.
    return l > 1e-5f ? *this / l : Vec2{};
  }
  /// Equality within the usual vector tolerance.
  bool operator==(Vec2 o) const { return (*this - o).SqrLength() < kVectorEpsilon * kVectorEpsilon; }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // t is clamped first, so the result does not run past either end.
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace rubble
