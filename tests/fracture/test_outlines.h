#pragma once
// Cut-face outlines used by the triangulation tests and benchmarks: loops of points in a plane.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/vec2.h"

namespace rubble::test {

inline constexpr double kTau = 2.0 * 3.14159265358979;

/// Star-shaped loop: evenly spaced angles, each vertex at its own pseudo-random radius in
/// [0.5, 1] (thin spikes; every vertex sees the centre).
inline std::vector<Vec2> StarLoop(std::size_t n, std::uint32_t state = 12345) {
  std::vector<Vec2> loop;
  loop.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    const double t = kTau * static_cast<double>(i) / static_cast<double>(n);
    const double r = 0.5 + 0.5 * static_cast<double>(state >> 8) / 16777216.0;
    loop.push_back({static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t))});
  }
  return loop;
}

/// Five-pointed star whose radius runs linearly in angle between tips and valleys: long, nearly
/// straight concave runs of points.
inline std::vector<Vec2> FivePointStarLoop(std::size_t n) {
  std::vector<Vec2> loop;
  loop.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = kTau * static_cast<double>(i) / static_cast<double>(n);
    const double w = std::fmod(t * 5.0 / kTau, 1.0);
    const double r = 0.4 + 0.6 * std::fabs(1.0 - 2.0 * w);
    loop.push_back({static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t))});
  }
  return loop;
}

inline std::vector<Vec2> CircleLoop(double cx, double cy, double r, std::size_t count) {
  std::vector<Vec2> loop;
  loop.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = kTau * static_cast<double>(i) / static_cast<double>(count);
    loop.push_back({static_cast<float>(cx + r * std::cos(t)), static_cast<float>(cy + r * std::sin(t))});
  }
  return loop;
}

/// Calls add(loop, outer) for a disc with a 4 x 4 grid of round holes, half the n points on the
/// outer circle.
template <class AddLoop>
void CircleWithHolesLoops(std::size_t n, AddLoop&& add) {
  const std::size_t outer = n / 2, perHole = (n - outer) / 16;
  add(CircleLoop(0, 0, 1, outer), true);
  for (int hy = 0; hy < 4; ++hy)
    for (int hx = 0; hx < 4; ++hx) add(CircleLoop(-0.54 + 0.36 * hx, -0.54 + 0.36 * hy, 0.12, perHole), false);
}

}  // namespace rubble::test
