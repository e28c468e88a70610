#pragma once
// Cut-face outlines used by the triangulation tests and benchmarks: loops of points in a plane.
#include <cmath>
#include <cstdint>
#include <utility>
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

/// Closed Catmull-Rom spline through the control points, resampled at count points evenly
/// spaced along its length (a smooth outline, nowhere cocircular).
inline std::vector<Vec2> SplineLoop(const std::vector<std::pair<double, double>>& control, std::size_t count) {
  const std::size_t k = control.size();
  auto at = [&](std::size_t segment, double t) {
    const auto& p0 = control[(segment + k - 1) % k];
    const auto& p1 = control[segment % k];
    const auto& p2 = control[(segment + 1) % k];
    const auto& p3 = control[(segment + 2) % k];
    const double t2 = t * t, t3 = t2 * t;
    auto blend = [&](double a, double b, double c, double d) {
      return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    return std::pair{blend(p0.first, p1.first, p2.first, p3.first), blend(p0.second, p1.second, p2.second, p3.second)};
  };
  // Arc length over a fine polyline of the spline, then points at even steps along it.
  constexpr std::size_t kFine = 4096;
  std::vector<std::pair<double, double>> fine;
  std::vector<double> length{0};
  for (std::size_t s = 0; s < k; ++s) {
    for (std::size_t i = 0; i < kFine; ++i) fine.push_back(at(s, static_cast<double>(i) / kFine));
  }
  for (std::size_t i = 1; i <= fine.size(); ++i) {
    const auto& a = fine[i - 1];
    const auto& b = fine[i % fine.size()];
    length.push_back(length.back() + std::hypot(b.first - a.first, b.second - a.second));
  }
  std::vector<Vec2> loop;
  loop.reserve(count);
  std::size_t j = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double target = length.back() * static_cast<double>(i) / static_cast<double>(count);
    while (length[j + 1] < target) ++j;
    const double f = (target - length[j]) / (length[j + 1] - length[j]);
    const auto& a = fine[j];
    const auto& b = fine[(j + 1) % fine.size()];
    loop.push_back({static_cast<float>(a.first + f * (b.first - a.first)), static_cast<float>(a.second + f * (b.second - a.second))});
  }
  return loop;
}

/// Calls add(loop, outer) for a smooth blob with two smooth holes, each a spline resampled
/// densely: half the n points on the outer loop, a quarter on each hole.
template <class AddLoop>
void CurveWithHolesLoops(std::size_t n, AddLoop&& add) {
  auto blob = [](double cx, double cy, double r, const std::vector<double>& radii) {
    std::vector<std::pair<double, double>> control;
    for (std::size_t i = 0; i < radii.size(); ++i) {
      const double t = kTau * static_cast<double>(i) / static_cast<double>(radii.size());
      control.emplace_back(cx + r * radii[i] * std::cos(t), cy + r * radii[i] * std::sin(t));
    }
    return control;
  };
  const std::size_t outer = n / 2, hole = (n - outer) / 2;
  add(SplineLoop(blob(0, 0, 1.0, {1.0, 0.82, 0.95, 0.74, 1.05, 0.88, 0.97, 0.8, 1.02, 0.9}), outer), true);
  add(SplineLoop(blob(-0.38, 0.05, 0.22, {1.0, 0.7, 1.1, 0.85, 0.95, 0.75, 1.05}), hole), false);
  add(SplineLoop(blob(0.36, -0.08, 0.2, {0.9, 1.1, 0.8, 1.0, 0.7, 1.05}), n - outer - hole), false);
}

/// Moves every point by up to amplitude in x and y (fixed pseudo-random offsets).
inline std::vector<Vec2> Jittered(std::vector<Vec2> loop, double amplitude, std::uint32_t state) {
  for (Vec2& p : loop) {
    state = state * 1664525u + 1013904223u;
    const double dx = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2 * amplitude;
    state = state * 1664525u + 1013904223u;
    const double dy = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2 * amplitude;
    p = {static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)};
  }
  return loop;
}

}  // namespace rubble::test
