/*
 * Fills a hash table whose buckets chain their entries by index, newest first.
 */
#include "fracture/position_grid.h"

#include <bit>

namespace rubble::fracture {

PositionGrid::PositionGrid(std::size_t expectedCount) {
  // A power of two, so masking can pick the bucket: 100 expected gives 216, rounded up to 256.
  const std::size_t buckets = std::bit_ceil(expectedCount * 2 + 16);
  heads_.assign(buckets, -1);
  mask_ = buckets - 1;
  entries_.reserve(expectedCount);
}

void PositionGrid::Insert(std::int32_t id, Vec3 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  const std::int64_t x = Cell(p.x), y = Cell(p.y), z = Cell(p.z);
  const std::size_t b = Bucket(x, y, z);
  // Must read the old head before it is replaced, or the chain is lost.
  entries_.push_back({x, y, z, id, heads_[b]});
  heads_[b] = static_cast<std::int32_t>(entries_.size() - 1);
}

}  // namespace rubble::fracture
