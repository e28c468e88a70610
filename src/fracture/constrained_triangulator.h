#pragma once
// Triangulation of a cut face with its outline: the Delaunay triangulation of the points, with
// every outline edge forced in, keeping only the triangles inside the outline.
#include <cstdint>
#include <span>
#include <vector>

#include "fracture/edge_constraint.h"
#include "fracture/triangulator.h"

namespace rubble::fracture {

class ConstrainedTriangulator : public Triangulator {
 public:
  using Triangulator::Triangulator;
  /// constraints are outline edges as pairs of indices into inputPoints, each stored in the
  /// direction that runs clockwise around the region to keep (in the 2D frame).
  ConstrainedTriangulator(std::span<const MeshVertex> inputPoints, std::vector<EdgeConstraint> constraints,
                          Vec3 normal);

  std::vector<std::int32_t> Triangulate() override;

  std::vector<EdgeConstraint> constraints;    ///< outline edges
  std::vector<std::int32_t> vertexTriangles;  ///< per point, one row that contains it

  // Per edge column (index 3, 4, 5): the edge's corners, the opposite corner and the edges after
  // and before it.
  static constexpr std::int32_t edgeVertex1[6] = {0, 0, 0, V1, V2, V3};
  static constexpr std::int32_t edgeVertex2[6] = {0, 0, 0, V2, V3, V1};
  static constexpr std::int32_t oppositePoint[6] = {0, 0, 0, V3, V1, V2};
  static constexpr std::int32_t nextEdge[6] = {0, 0, 0, E23, E31, E12};
  static constexpr std::int32_t previousEdge[6] = {0, 0, 0, E31, E12, E23};

  // Steps of Triangulate, public so that tests can check each one.
  void ApplyConstraints();
  void DiscardTrianglesViolatingConstraints();

 private:
  /// Forces the edge a-b into the triangulation: the triangles it crosses are removed and the
  /// two polygons left on either side of it are triangulated again, each the constrained
  /// Delaunay way. Ends early, leaving the edge out, when it runs through another point.
  void InsertConstraint(std::int32_t a, std::int32_t b);
  /// Triangulates the polygon chain[lo..hi] on one side of its base chain[lo]-chain[hi] into
  /// rows taken from freeRows_; outside[i] is the row beyond the chain edge i, i + 1. The row
  /// holding the base edge (at E12) is returned; its E12 link is the caller's to set.
  enum class Links {
    Now,    ///< chain edges are linked to the rows beyond them as they are made
    Later,  ///< chain edges stay unlinked (-1) and every new row is listed in builtRows_
  };
  std::int32_t TriangulatePseudoPolygon(const std::vector<std::int32_t>& chain,
                                        const std::vector<std::int32_t>& outside, Links links);
  /// A chain point between two visits of the same point: the tip of an edge that lies inside
  /// the removed rows (a point whose rows the new edge all crosses).
  static bool HasSpike(const std::vector<std::int32_t>& chain);
  /// Cuts the spikes out of a chain, listing their tips in interior_.
  void RemoveSpikes(std::vector<std::int32_t>& chain, std::vector<std::int32_t>& outside);
  /// InsertConstraint's ending for chains with spikes.
  void RetriangulateAroundSpikes(std::int32_t a, std::int32_t b);
  /// In row r, the column of the edge between points u and v, or -1.
  std::int32_t EdgeColumn(std::int32_t r, std::int32_t u, std::int32_t v) const;
  /// Sets the rows of a constraint record that names rows to those of its edge now.
  void LocateEdge(EdgeConstraint& e) const;

  bool IsVisited(std::int32_t t) const { return visitStamp_[static_cast<std::size_t>(t)] == visitEpoch_; }
  void MarkVisited(std::int32_t t) { visitStamp_[static_cast<std::size_t>(t)] = visitEpoch_; }
  /// Clears every visited mark in constant time.
  void ClearVisited();

  // visited[t] is visitStamp_[t] == visitEpoch_; a new epoch clears every mark at once.
  std::vector<std::uint32_t> visitStamp_;
  std::uint32_t visitEpoch_ = 1;
  // Walk steps and polygon scans left for all constraints together (see ApplyConstraints).
  std::int64_t constraintBudget_ = 0;
  // Scratch of InsertConstraint, kept between constraints.
  std::vector<std::int32_t> leftChain_, rightChain_, leftOutside_, rightOutside_, freeRows_, builtRows_, interior_;
  struct Task {
    std::int32_t lo, hi, parent, column;
  };
  std::vector<Task> tasks_;
};

}  // namespace rubble::fracture
