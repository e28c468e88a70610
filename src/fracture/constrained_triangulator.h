#pragma once
// Triangulation of a cut face with its outline: the Delaunay triangulation of the points, with
// every outline edge forced in by diagonal swaps, keeping only the triangles inside the outline.
#include <cstdint>
#include <span>
#include <vector>

#include "fracture/edge_constraint.h"
#include "fracture/quad.h"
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

  std::vector<EdgeConstraint> constraints;     ///< outline edges
  std::vector<std::int32_t> vertexTriangles;   ///< per point, one row that contains it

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

  /// Queue of edges with a moving head; the live entries are [head, size).
  struct EdgeQueue {
    std::vector<EdgeConstraint> items;
    std::size_t head = 0;
    bool empty() const { return head == items.size(); }
    std::size_t size() const { return items.size() - head; }
    void push(const EdgeConstraint& e) { items.push_back(e); }
    EdgeConstraint pop();
    std::span<EdgeConstraint> live() { return {items.data() + head, items.size() - head}; }
    void clear() { items.clear(), head = 0; }
  };

  bool FindStartingEdge(const EdgeConstraint& constraint, EdgeConstraint& startingEdge);
  /// Fills queue with the edges crossed by the constraint, in walk order.
  void FindIntersectingEdges(const EdgeConstraint& constraint, EdgeQueue& queue);
  bool FindQuadFromSharedEdge(std::int32_t t1, std::int32_t t1SharedEdge, Quad& quad) const;
  bool EdgeConstraintIntersectsTriangle(std::int32_t t, const EdgeConstraint& constraint, std::int32_t& edgeIndex) const;

 private:
  bool IsVisited(std::int32_t t) const { return visitStamp_[static_cast<std::size_t>(t)] == visitEpoch_; }
  void MarkVisited(std::int32_t t) { visitStamp_[static_cast<std::size_t>(t)] = visitEpoch_; }
  /// Clears every visited mark in constant time.
  void ClearVisited();
  bool TriangleContainsConstraint(std::int32_t t, const EdgeConstraint& c) const {
    return TriangleContainsPoint(t, c.v1) && TriangleContainsPoint(t, c.v2);
  }
  void RemoveIntersectingEdges(const EdgeConstraint& constraint, EdgeQueue& intersectingEdges);
  void RestoreConstrainedDelauneyTriangulation(const EdgeConstraint& constraint, std::vector<EdgeConstraint>& newEdges);
  void SwapQuadDiagonal(const Quad& quad, std::span<EdgeConstraint> edges1, std::span<EdgeConstraint> edges2,
                        bool updateConstraints);
  static void UpdateEdgesAfterSwap(std::span<EdgeConstraint> edges, const Quad& quad);

  // visited[t] is visitStamp_[t] == visitEpoch_; a new epoch clears every mark at once, which
  // keeps the per-constraint start search local instead of proportional to the whole table.
  std::vector<std::uint32_t> visitStamp_;
  std::uint32_t visitEpoch_ = 1;
  // Constraints whose rows are set: only these can change when a swap updates edge records.
  std::vector<std::size_t> constraintsWithRows_;
  EdgeQueue queue_;
  std::vector<EdgeConstraint> newEdges_;
};

}  // namespace rubble::fracture
