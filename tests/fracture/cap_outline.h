#pragma once
// A cut-face outline for the triangulator tests: points in the z = 0 plane and their outline
// edges, each loop wound the way the triangulator keeps what it encloses.
#include <cstdint>
#include <vector>

#include "fracture/edge_constraint.h"
#include "fracture/mesh_vertex.h"
#include "fracture/triangulator.h"
#include "platform/math/vec2.h"

namespace rubble::fracture::testing {

inline constexpr Vec3 kCapNormal(0, 0, 1);

struct CapOutline {
  std::vector<MeshVertex> points;
  std::vector<EdgeConstraint> constraints;
  std::size_t holes = 0;
};

/// Appends a closed loop, wound clockwise in the triangulator's frame when outer, else
/// counter-clockwise (a hole). The frame follows points 0 and 1, so the first loop must have two
/// points.
inline void AddLoop(CapOutline& o, const std::vector<Vec2>& loop, bool outer) {
  const std::int32_t base = static_cast<std::int32_t>(o.points.size());
  for (Vec2 p : loop) o.points.emplace_back(Vec3(p.x, p.y, 0));
  const Triangulator probe(o.points, kCapNormal);
  double a = 0;
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = probe.points[static_cast<std::size_t>(base) + i].coords;
    const Vec2 q = probe.points[static_cast<std::size_t>(base) + (i + 1) % n].coords;
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  const bool reverse = (a < 0) != outer;
  for (std::size_t i = 0; i < n; ++i) {
    const auto u = base + static_cast<std::int32_t>(i), v = base + static_cast<std::int32_t>((i + 1) % n);
    o.constraints.push_back(reverse ? EdgeConstraint(v, u) : EdgeConstraint(u, v));
  }
  o.holes += !outer;
}

}  // namespace rubble::fracture::testing
