/*
 * Stores points in a hash table with chained entries and welds positions by comparing each one
 * only with the kept points near it.
 */
#include "fracture/position_grid.h"

#include <bit>

#include "fracture/tolerance.h"

namespace rubble::fracture {

PositionGrid::PositionGrid(std::size_t expectedCount) {
  // A power of two, so that mask_ can pick the bucket: 100 expected points give 216, rounded up to
  // 256.
  const std::size_t buckets = std::bit_ceil(expectedCount * 2 + 16);
  heads_.assign(buckets, -1);
  mask_ = buckets - 1;
  entries_.reserve(expectedCount);
}

void PositionGrid::Insert(std::int32_t id, Vec3 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  const std::int64_t x = Cell(p.x), y = Cell(p.y), z = Cell(p.z);
  const std::size_t b = Bucket(x, y, z);
  entries_.push_back({x, y, z, id, heads_[b]});
  heads_[b] = static_cast<std::int32_t>(entries_.size() - 1);
}

std::vector<std::int32_t> WeldSamePositions(const std::vector<Vec3>& positions, std::vector<Vec3>& unique) {
  std::vector<std::int32_t> id(positions.size());
  unique.clear();
  unique.reserve(positions.size());
  PositionGrid grid(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vec3 p = positions[i];
    std::int32_t found = -1;
    grid.ForEachCandidate(p, [&](std::int32_t k) {
      // Candidates come in no fixed order; keeping the lowest index lets the earliest point win.
      if ((found < 0 || k < found) && SamePosition(p, unique[static_cast<std::size_t>(k)])) found = k;
    });
    // A non-finite position gets no candidates, so each becomes its own entry.
    if (found < 0) {
      found = static_cast<std::int32_t>(unique.size());
      unique.push_back(p);
      grid.Insert(found, p);
    }
    id[i] = found;
  }
  return id;
}

}  // namespace rubble::fracture
