#pragma once
// Delaunay triangulation of the points of a cut face by incremental insertion: the points are
// projected into the cut plane, bin-sorted, and inserted into a super-triangle one by one with a
// walk to the containing triangle and diagonal swaps driven by a stack.
#include <cstdint>
#include <span>
#include <vector>

#include "fracture/exact_predicates.h"
#include "fracture/mesh_vertex.h"
#include "fracture/triangulation_point.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble::fracture {

class Triangulator {
 public:
  // Columns of the triangulation table and reserved row values.
  static constexpr std::int32_t V1 = 0, V2 = 1, V3 = 2;
  static constexpr std::int32_t E12 = 3, E23 = 4, E31 = 5;
  static constexpr std::int32_t SUPERTRIANGLE = 0;
  static constexpr std::int32_t OUT_OF_BOUNDS = -1;

  /// Projects the positions of inputPoints into the plane with the given normal. Fewer than three
  /// points leave the triangulator empty.
  Triangulator(std::span<const MeshVertex> inputPoints, Vec3 normal);
  virtual ~Triangulator() = default;
  Triangulator(const Triangulator&) = default;
  Triangulator& operator=(const Triangulator&) = default;

  /// Point-index triples, one per kept triangle, in row order; indices refer to the input list.
  virtual std::vector<std::int32_t> Triangulate();

  std::int32_t N = 0;              ///< number of input points
  std::int32_t triangleCount = 0;  ///< rows of the table: 2N + 1
  /// Flat table, 6 columns per row: V1, V2, V3 point indices (clockwise in the 2D frame), then
  /// the neighbour rows across E12, E23, E31 (-1 on the outer boundary).
  std::vector<std::int32_t> triangulation;
  std::vector<TriangulationPoint> points;  ///< input points, then the three super-triangle points
  std::vector<std::uint8_t> skipTriangle;  ///< rows left out of the result
  Vec3 normal;                             ///< the cut normal as given (not normalised)
  float normalizationScaleFactor = 1.0f;   ///< mesh units per normalised unit
  /// Set when a step ran out of its work budget (walk steps, swaps) and stopped early: the rows
  /// are then incomplete and the caller must not trust the result.
  bool gaveUp = false;

  // Steps of Triangulate, public so that tests can check each one.
  void AddSuperTriangle();
  void NormalizeCoordinates();
  /// Assigns every input point its bin and returns the points in bin order (a new array), in
  /// the order OrderWithinBins gives inside each bin.
  std::vector<TriangulationPoint> SortPointsIntoBins();
  bool ComputeTriangulation();
  void DiscardTrianglesWithSuperTriangleVertices();

  /// Table cell of row t, column c.
  std::int32_t& T(std::int32_t t, std::int32_t c) { return triangulation[static_cast<std::size_t>(t) * 6 + c]; }
  std::int32_t T(std::int32_t t, std::int32_t c) const {
    return triangulation[static_cast<std::size_t>(t) * 6 + c];
  }

  /// Should the diagonal v1-v2 of the quad with opposite corners v3 and v4 be swapped: v4 lies
  /// inside the circle through v1, v2, v3 (exact; see ExactPredicates::SwapTest).
  static bool SwapTest(Vec2 v1, Vec2 v2, Vec2 v3, Vec2 v4) { return ExactPredicates::SwapTest(v1, v2, v3, v4); }

 protected:
  Vec2 P(std::int32_t pointIndex) const { return coords_[static_cast<std::size_t>(pointIndex)]; }
  /// Copies the coordinates of points into the packed array P reads; called before each phase
  /// that reads coordinates, since the steps are public and points may be set in between.
  void PackCoordinates();
  bool TriangleContainsPoint(std::int32_t t, std::int32_t p) const {
    return T(t, V1) == p || T(t, V2) == p || T(t, V3) == p;
  }
  std::vector<std::int32_t> CollectTriangles() const;
  void InsertPointIntoTriangle(std::int32_t p, std::int32_t t, std::int32_t last);
  /// Splits row t at point p into t and the rows r1, r2, every one with p at V1 and the edge
  /// opposite p at E23.
  void SplitRow(std::int32_t p, std::int32_t t, std::int32_t r1, std::int32_t r2);
  /// Row among 0 .. last that contains p, by exhaustive search (used when the walk fails).
  std::int32_t FindContainingRow(Vec2 p, std::int32_t last) const;
  void RestoreDelauneyTriangulation(std::int32_t p, std::int32_t t1, std::int32_t t2, std::int32_t t3);
  bool SwapQuadDiagonalIfNeeded(std::int32_t p, std::int32_t t1, std::int32_t t2, std::int32_t& t3, std::int32_t& t4);
  void UpdateAdjacency(std::int32_t t, std::int32_t tOld, std::int32_t tNew) {
    if (t == OUT_OF_BOUNDS) return;
    std::int32_t* row = &triangulation[static_cast<std::size_t>(t) * 6];
    // First of E12, E23, E31 that holds tOld, picked without branches.
    const std::int32_t col = row[E12] == tOld ? E12 : (row[E23] == tOld ? E23 : E31);
    if (row[col] == tOld) row[col] = tNew;
  }
  bool FindSharedEdge(std::int32_t tOrigin, std::int32_t tAdjacent, std::int32_t& edgeIndex) const {
    edgeIndex = 0;
    if (tOrigin == OUT_OF_BOUNDS) return false;
    const std::int32_t* row = &triangulation[static_cast<std::size_t>(tOrigin) * 6];
    for (std::int32_t e = E12; e <= E31; ++e) {
      if (row[e] == tAdjacent) {
        edgeIndex = e;
        return true;
      }
    }
    return false;
  }

 private:
  struct RowPair {
    std::int32_t t, u;
  };
  std::vector<RowPair> swapStack_;  // reused by every insertion
  std::int64_t swapBudget_ = 0;     // swaps left for the whole insertion phase
  std::vector<Vec2> coords_;        // coordinates of points, packed for the hot loops
};

}  // namespace rubble::fracture
