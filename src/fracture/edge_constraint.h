#pragma once
// An edge between two vertex indices: an outline edge of a cut face, or an edge of the
// triangulation together with the two triangle rows that share it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rubble::fracture {

struct EdgeConstraint {
  std::int32_t v1 = 0;
  std::int32_t v2 = 0;
  std::int32_t t1 = -1;      ///< triangle row on one side, -1 when not set
  std::int32_t t2 = -1;      ///< triangle row on the other side, -1 when not set
  std::int32_t t1Edge = 0;   ///< edge column of t1 (3, 4 or 5), 0 when not set

  constexpr EdgeConstraint() = default;
  constexpr EdgeConstraint(std::int32_t v1_, std::int32_t v2_) : v1(v1_), v2(v2_) {}
  constexpr EdgeConstraint(std::int32_t v1_, std::int32_t v2_, std::int32_t triangle1, std::int32_t triangle2,
                           std::int32_t edge1)
      : v1(v1_), v2(v2_), t1(triangle1), t2(triangle2), t1Edge(edge1) {}

  /// Undirected: (a, b) equals (a, b) and (b, a).
  constexpr bool operator==(const EdgeConstraint& o) const {
    return (v1 == o.v1 && v2 == o.v2) || (v1 == o.v2 && v2 == o.v1);
  }

  /// "Edge: T{t1}->T{t2} (V{v1}->V{v2})".
  std::string ToString() const;
};

/// Hash of the ordered pair (a, b).
constexpr std::size_t HashOrderedPair(std::int32_t a, std::int32_t b) {
  std::uint64_t h = static_cast<std::uint32_t>(a);
  h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(b);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(h ^ (h >> 27));
}

}  // namespace rubble::fracture

/// Symmetric: the sum of the hashes of (v1, v2) and (v2, v1).
template <>
struct std::hash<rubble::fracture::EdgeConstraint> {
  std::size_t operator()(const rubble::fracture::EdgeConstraint& e) const noexcept {
    return rubble::fracture::HashOrderedPair(e.v1, e.v2) + rubble::fracture::HashOrderedPair(e.v2, e.v1);
  }
};
