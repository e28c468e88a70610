#pragma once
#include <cstdint>
#include <string>

#include "platform/math/vec2.h"

namespace rubble::fracture {

/// A point of the triangulator: 2D coordinates in the cut plane, its bin and its input index.
struct TriangulationPoint {
  Vec2 coords;
  std::int32_t bin = 0;    ///< bin of the bin sort (the sortable key)
  std::int32_t index = 0;  ///< position in the input list

  constexpr TriangulationPoint() = default;
  constexpr TriangulationPoint(std::int32_t index_, Vec2 coords_) : coords(coords_), index(index_) {}

  /// "{coords} -> {bin}".
  std::string ToString() const;
};

}  // namespace rubble::fracture
