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
  /// Visit every edge record on each swap instead of only those naming the swapped rows: the
  /// plain form, kept so tests can show both give the same triangles.
  bool referenceUpdates = false;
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

  bool FindStartingEdge(const EdgeConstraint& constraint, EdgeConstraint& startingEdge);
  bool FindQuadFromSharedEdge(std::int32_t t1, std::int32_t t1SharedEdge, Quad& quad) const;
  bool EdgeConstraintIntersectsTriangle(std::int32_t t, const EdgeConstraint& constraint, std::int32_t& edgeIndex) const;

 private:
  /// Edge records of the constraint being inserted (the crossed-edge queue and the new edges),
  /// indexed by the rows they name: a swap of rows t1, t2 can only change records that name t1
  /// or t2, so only those are visited instead of every record.
  class EdgePool {
   public:
    void Reset(std::int32_t rowCount);
    /// Starts over for the next constraint; cost proportional to what the last one used.
    void Clear();
    std::int32_t Add(const EdgeConstraint& e);
    const EdgeConstraint& Get(std::int32_t id) const { return records_[static_cast<std::size_t>(id)]; }
    /// A record out of every collection is left alone by later swaps.
    void SetAlive(std::int32_t id, bool alive);
    /// Applies the swap's edge-record rules to every live record that names quad.t1 or quad.t2
    /// (or, with everyRecord, to every live record); returns the records visited.
    std::size_t UpdateAfterSwap(const Quad& quad, bool everyRecord);

   private:
    // Node 2 * id + k links record id into the list of the row in its t1 (k = 0) or t2 (k = 1).
    void Link(std::int32_t node, std::int32_t row);
    void Unlink(std::int32_t node);
    struct Node {
      std::int32_t row, prev, next;  // row -1: not linked
    };
    struct Meta {
      std::uint32_t stamp;
      std::uint32_t alive;
    };
    std::vector<EdgeConstraint> records_;
    std::vector<Meta> meta_;
    std::uint32_t epoch_ = 0;
    std::vector<std::int32_t> head_;  // per row, first node or -1
    std::vector<Node> nodes_;
    std::vector<std::int32_t> candidates_;
  };

  /// Queue of record ids with a moving head.
  struct IdQueue {
    std::vector<std::int32_t> items;
    std::size_t head = 0;
    bool empty() const { return head == items.size(); }
    std::size_t size() const { return items.size() - head; }
    void push(std::int32_t id) { items.push_back(id); }
    std::int32_t pop() { return items[head++]; }
    void clear() { items.clear(), head = 0; }
  };

  /// Fills queue with the edges crossed by the constraint (records in pool), in walk order.
  void FindIntersectingEdges(const EdgeConstraint& constraint, EdgePool& pool, IdQueue& queue);

  bool IsVisited(std::int32_t t) const { return visitStamp_[static_cast<std::size_t>(t)] == visitEpoch_; }
  void MarkVisited(std::int32_t t) { visitStamp_[static_cast<std::size_t>(t)] = visitEpoch_; }
  /// Clears every visited mark in constant time.
  void ClearVisited();
  bool TriangleContainsConstraint(std::int32_t t, const EdgeConstraint& c) const {
    return TriangleContainsPoint(t, c.v1) && TriangleContainsPoint(t, c.v2);
  }
  void RemoveIntersectingEdges(const EdgeConstraint& constraint, IdQueue& intersectingEdges);
  void RestoreConstrainedDelauneyTriangulation(const EdgeConstraint& constraint, std::vector<std::int32_t>& newEdges);
  /// Swaps the quad's diagonal and keeps the edge records (pool and constraints) valid.
  void SwapQuadDiagonal(const Quad& quad);
  static void UpdateEdgeAfterSwap(EdgeConstraint& edge, const Quad& quad);

  // visited[t] is visitStamp_[t] == visitEpoch_; a new epoch clears every mark at once, which
  // keeps the per-constraint start search local instead of proportional to the whole table.
  std::vector<std::uint32_t> visitStamp_;
  std::uint32_t visitEpoch_ = 1;
  // Constraints whose rows are set: only these can change when a swap updates edge records.
  std::vector<std::size_t> constraintsWithRows_;
  // Walk steps and removal rounds left for all constraints together (see ApplyConstraints).
  std::int64_t constraintBudget_ = 0;
  EdgePool pool_;
  IdQueue queue_;
  std::vector<std::int32_t> newEdges_;
};

}  // namespace rubble::fracture
