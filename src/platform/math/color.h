/*
 * Holds a colour as four floats, with named constants, byte conversion, arithmetic and blending.
 * Only the blend factor is ever clamped, so components above 1 pass through the arithmetic.
 */
#pragma once
#include <cstdint>

#include "platform/math/mathf.h"

namespace rubble {

/// Linear RGBA colour with components in [0, 1] (not clamped: HDR emission may exceed 1).
struct Color {
  // A default colour is opaque white, not transparent black.
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  /// From 8-bit sRGB-style components 0..255 (treated as linear).
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    // Dividing by 255 makes the top byte exactly 1; 51 becomes 0.2.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  // Alpha is scaled too: White() * 0.5f is half transparent as well as grey.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Components may differ by just under kVectorEpsilon, so equality is not transitive and does not
  // suit hashing.
  bool operator==(const Color& o) const {
    return std::fabs(r - o.r) < kVectorEpsilon && std::fabs(g - o.g) < kVectorEpsilon &&
           std::fabs(b - o.b) < kVectorEpsilon && std::fabs(a - o.a) < kVectorEpsilon;
  }
  static Color Lerp(Color x, Color y, float t) {
    // Limits t only, so the result stays between the end colours.
    t = Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

}  // namespace rubble
