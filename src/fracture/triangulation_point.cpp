/*
 * Formats the coordinates to two decimals, then the bin; index is left out.
 */
#include "fracture/triangulation_point.h"

#include <cstdio>

namespace rubble::fracture {

std::string TriangulationPoint::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f) -> %d", coords.x, coords.y, bin);
  return buf;
}

}  // namespace rubble::fracture
