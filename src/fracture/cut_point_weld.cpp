/*
 * Maps each cut point to an index into unique by walking the points in order: a point joins an
 * already kept one within reach or is kept itself, and a hash grid of the kept points limits the
 * search to 27 cells.
 */
#include "fracture/cut_point_weld.h"

#include <cmath>
#include <unordered_map>

#include "fracture/position_grid.h"
#include "fracture/tolerance.h"

namespace rubble::fracture {

std::vector<std::int32_t> WeldCutPoints(const std::vector<Vec3>& points, double tolerance, std::vector<Vec3>& unique) {
  if (tolerance <= kWeldDistance) return WeldSamePositions(points, unique);
  std::vector<std::int32_t> weld(points.size());
  unique.clear();
  unique.reserve(points.size());
  // Cells twice the tolerance wide: every point within it lies in the cell or a neighbour.
  const double cell = 2 * tolerance, limit = tolerance * tolerance;
  // Holds kept points only, so clusters do not chain: with tolerance 1, points at x = 0, 0.9 and
  // 1.8 get indices 0, 0 and 1, as 1.8 is measured against 0 and not against 0.9.
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> grid;
  grid.reserve(points.size() * 2);
  // Two cells may share a key; that just lengthens a bucket, since the distance test below
  // decides.
  auto key = [](std::int64_t x, std::int64_t y, std::int64_t z) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    return h ^ (static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2));
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3 p = points[i];
    const std::int64_t cx = static_cast<std::int64_t>(std::floor(p.x / cell));
    const std::int64_t cy = static_cast<std::int64_t>(std::floor(p.y / cell));
    const std::int64_t cz = static_cast<std::int64_t>(std::floor(p.z / cell));
    std::int32_t found = -1;
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto it = grid.find(key(cx + dx, cy + dy, cz + dz));
          if (it == grid.end()) continue;
          for (const std::int32_t k : it->second) {
            const Vec3 q = unique[static_cast<std::size_t>(k)];
            const double ex = static_cast<double>(p.x) - q.x, ey = static_cast<double>(p.y) - q.y,
                         ez = static_cast<double>(p.z) - q.z;
            // The lowest index wins, so the order in which the cells are visited does not affect
            // the result.
            if (ex * ex + ey * ey + ez * ez < limit && (found < 0 || k < found)) found = k;
          }
        }
      }
    }
    if (found < 0) {
      found = static_cast<std::int32_t>(unique.size());
      unique.push_back(p);
      grid[key(cx, cy, cz)].push_back(found);
    }
    weld[i] = found;
  }
  return weld;
}

}  // namespace rubble::fracture
