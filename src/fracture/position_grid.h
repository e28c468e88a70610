#pragma once
// Spatial hash of positions for the "same point within the tolerance" searches (welding, the
// coincident-vertex links). Every point within the tolerance of a query lies in one of the few
// cells the query box touches, so a query returns exactly what a full linear scan would.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/vec3.h"

namespace rubble::fracture {

/// Welds positions the first of each cluster within the tolerance (SamePosition) wins; fills
/// unique with the cluster representatives and returns the index into it of every position.
std::vector<std::int32_t> WeldSamePositions(const std::vector<Vec3>& positions, std::vector<Vec3>& unique);

class PositionGrid {
 public:
  /// expectedCount sizes the bucket table up front.
  explicit PositionGrid(std::size_t expectedCount);

  /// Adds id at p; non-finite positions are never the same point as anything and are not stored.
  void Insert(std::int32_t id, Vec3 p);

  /// Calls f(id) once for every stored id whose cell lies within the query box around p (a
  /// superset of the ids at the same point as p); the caller applies the exact test.
  template <typename F>
  void ForEachCandidate(Vec3 p, F&& f) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    const std::int64_t x0 = Cell(p.x - kReach), x1 = Cell(p.x + kReach);
    const std::int64_t y0 = Cell(p.y - kReach), y1 = Cell(p.y + kReach);
    const std::int64_t z0 = Cell(p.z - kReach), z1 = Cell(p.z + kReach);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) {
        for (std::int64_t z = z0; z <= z1; ++z) {
          for (std::int32_t e = heads_[Bucket(x, y, z)]; e >= 0; e = entries_[static_cast<std::size_t>(e)].next) {
            const Entry& en = entries_[static_cast<std::size_t>(e)];
            if (en.cx == x && en.cy == y && en.cz == z) f(en.id);
          }
        }
      }
    }
  }

 private:
  // Cells are much larger than the tolerance distance (1e-5); the reach is twice it, so rounding
  // in the single-precision distance test can never reach a point outside the query box.
  static constexpr double kCellSize = 1.0 / 1024.0;
  static constexpr double kReach = 2e-5;
  static std::int64_t Cell(double v) {
    const double c = std::floor(v / kCellSize);
    constexpr double kLimit = 4.0e18;  // huge coordinates share the outermost cell
    return c > kLimit ? static_cast<std::int64_t>(kLimit) : (c < -kLimit ? -static_cast<std::int64_t>(kLimit)
                                                                         : static_cast<std::int64_t>(c));
  }
  std::size_t Bucket(std::int64_t x, std::int64_t y, std::int64_t z) const {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & mask_;
  }
  struct Entry {
    std::int64_t cx, cy, cz;
    std::int32_t id;
    std::int32_t next;
  };
  std::vector<std::int32_t> heads_;
  std::vector<Entry> entries_;
  std::size_t mask_ = 0;
};

}  // namespace rubble::fracture
