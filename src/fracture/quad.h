#pragma once
#include <cstdint>
#include <string>

namespace rubble::fracture {

/// Two triangle rows sharing the edge q1-q2, with their outer neighbours.
struct Quad {
  std::int32_t q1 = 0, q2 = 0;  ///< end points of the shared edge
  std::int32_t q3 = 0;          ///< point of t2 opposite the shared edge
  std::int32_t q4 = 0;          ///< point of t1 opposite the shared edge
  std::int32_t t1 = 0, t2 = 0;  ///< the two rows
  std::int32_t t1L = 0, t1R = 0;  ///< neighbours of t1 before / after the shared edge
  std::int32_t t2L = 0, t2R = 0;  ///< neighbours of t2 after / before the shared edge

  /// "T{t1}/T{t2} (V{q1},V{q2},V{q3},V{q4})".
  std::string ToString() const {
    return "T" + std::to_string(t1) + "/T" + std::to_string(t2) + " (V" + std::to_string(q1) + ",V" +
           std::to_string(q2) + ",V" + std::to_string(q3) + ",V" + std::to_string(q4) + ")";
  }
};

}  // namespace rubble::fracture
