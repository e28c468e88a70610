#include "fracture/constrained_triangulator.h"

#include <span>
#include <utility>

#include "fracture/log.h"
#include "fracture/math_utils.h"

namespace rubble::fracture {
namespace {

// Set of directed point pairs (a, b) with a in [0, pointCount): the b of each a side by side,
// so a lookup scans the few outline edges leaving one point.
class DirectedPairSet {
 public:
  DirectedPairSet(std::span<const EdgeConstraint> edges, std::int32_t pointCount)
      : start_(static_cast<std::size_t>(pointCount) + 1, 0) {
    const std::size_t n = static_cast<std::size_t>(pointCount);
    for (const EdgeConstraint& e : edges) {
      if (e.v1 >= 0 && static_cast<std::size_t>(e.v1) < n) ++start_[static_cast<std::size_t>(e.v1) + 1];
    }
    for (std::size_t i = 0; i < n; ++i) start_[i + 1] += start_[i];
    ends_.resize(start_[n]);
    std::vector<std::int32_t> fill(start_.begin(), start_.end() - 1);
    for (const EdgeConstraint& e : edges) {
      if (e.v1 >= 0 && static_cast<std::size_t>(e.v1) < n) ends_[static_cast<std::size_t>(fill[static_cast<std::size_t>(e.v1)]++)] = e.v2;
    }
  }
  /// a must lie in [0, pointCount).
  bool Contains(std::int32_t a, std::int32_t b) const {
    const std::size_t i = static_cast<std::size_t>(a);
    for (std::int32_t k = start_[i]; k < start_[i + 1]; ++k) {
      if (ends_[static_cast<std::size_t>(k)] == b) return true;
    }
    return false;
  }

 private:
  std::vector<std::int32_t> start_;  // per point, first entry in ends_
  std::vector<std::int32_t> ends_;
};

}  // namespace

void ConstrainedTriangulator::EdgePool::Reset(std::int32_t rowCount) {
  head_.assign(static_cast<std::size_t>(rowCount), -1);
  records_.clear(), meta_.clear(), nodes_.clear();
}

void ConstrainedTriangulator::EdgePool::Clear() {
  // Every non-empty list holds a linked node.
  for (const Node& n : nodes_) {
    if (n.row >= 0) head_[static_cast<std::size_t>(n.row)] = -1;
  }
  records_.clear(), meta_.clear(), nodes_.clear();
}

// Linking runs several times per swap: kept inline.
[[gnu::always_inline]] inline void ConstrainedTriangulator::EdgePool::Link(std::int32_t node, std::int32_t row) {
  Node& n = nodes_[static_cast<std::size_t>(node)];
  if (row < 0 || static_cast<std::size_t>(row) >= head_.size()) {
    n.row = -1;
    return;
  }
  std::int32_t& h = head_[static_cast<std::size_t>(row)];
  n.row = row;
  n.prev = -1;
  n.next = h;
  if (h >= 0) nodes_[static_cast<std::size_t>(h)].prev = node;
  h = node;
}

[[gnu::always_inline]] inline void ConstrainedTriangulator::EdgePool::Unlink(std::int32_t node) {
  Node& n = nodes_[static_cast<std::size_t>(node)];
  if (n.row < 0) return;
  if (n.prev >= 0) {
    nodes_[static_cast<std::size_t>(n.prev)].next = n.next;
  } else {
    head_[static_cast<std::size_t>(n.row)] = n.next;
  }
  if (n.next >= 0) nodes_[static_cast<std::size_t>(n.next)].prev = n.prev;
  n.row = -1;
}

std::int32_t ConstrainedTriangulator::EdgePool::Add(const EdgeConstraint& e) {
  const std::int32_t id = static_cast<std::int32_t>(records_.size());
  records_.push_back(e);
  meta_.push_back({0u, 1u});
  nodes_.push_back({-1, -1, -1});
  nodes_.push_back({-1, -1, -1});
  Link(2 * id, e.t1);
  Link(2 * id + 1, e.t2);
  return id;
}

void ConstrainedTriangulator::EdgePool::SetAlive(std::int32_t id, bool alive) {
  const std::size_t i = static_cast<std::size_t>(id);
  if ((meta_[i].alive != 0) == alive) return;
  meta_[i].alive = alive;
  if (alive) {
    Link(2 * id, records_[i].t1);
    Link(2 * id + 1, records_[i].t2);
  } else {
    Unlink(2 * id);
    Unlink(2 * id + 1);
  }
}

std::size_t ConstrainedTriangulator::EdgePool::UpdateAfterSwap(const Quad& quad, bool everyRecord) {
  if (everyRecord) {
    for (std::size_t id = 0; id < records_.size(); ++id) {
      if (meta_[id].alive) UpdateEdgeAfterSwap(records_[id], quad);
    }
    return records_.size();
  }
  if (++epoch_ == 0) {
    for (Meta& m : meta_) m.stamp = 0;
    epoch_ = 1;
  }
  // Every rule needs t1 or t2 to be one of the swapped rows, so the lists of those two rows hold
  // every record that can change. Collect first: updates relink records.
  candidates_.clear();
  for (const std::int32_t row : {quad.t1, quad.t2}) {
    if (row < 0 || static_cast<std::size_t>(row) >= head_.size()) continue;
    for (std::int32_t node = head_[static_cast<std::size_t>(row)]; node >= 0;
         node = nodes_[static_cast<std::size_t>(node)].next) {
      const std::int32_t id = node >> 1;
      std::uint32_t& stamp = meta_[static_cast<std::size_t>(id)].stamp;
      if (stamp == epoch_) continue;
      stamp = epoch_;
      candidates_.push_back(id);
    }
  }
  for (const std::int32_t id : candidates_) {
    EdgeConstraint& e = records_[static_cast<std::size_t>(id)];
    const std::int32_t oldT1 = e.t1, oldT2 = e.t2;
    UpdateEdgeAfterSwap(e, quad);
    if (e.t1 != oldT1) Unlink(2 * id), Link(2 * id, e.t1);
    if (e.t2 != oldT2) Unlink(2 * id + 1), Link(2 * id + 1, e.t2);
  }
  return candidates_.size();
}

ConstrainedTriangulator::ConstrainedTriangulator(std::span<const MeshVertex> inputPoints,
                                                 std::vector<EdgeConstraint> constraints_, Vec3 normal_)
    : Triangulator(inputPoints, normal_), constraints(std::move(constraints_)) {}

std::vector<std::int32_t> ConstrainedTriangulator::Triangulate() {
  if (N <= 2) return {};
  AddSuperTriangle();
  NormalizeCoordinates();
  ComputeTriangulation();
  if (!constraints.empty()) {
    ApplyConstraints();
    DiscardTrianglesViolatingConstraints();
  }
  DiscardTrianglesWithSuperTriangleVertices();
  return CollectTriangles();
}

void ConstrainedTriangulator::ClearVisited() {
  if (++visitEpoch_ == 0) {
    std::fill(visitStamp_.begin(), visitStamp_.end(), 0u);
    visitEpoch_ = 1;
  }
}

void ConstrainedTriangulator::ApplyConstraints() {
  PackCoordinates();
  visitStamp_.assign(static_cast<std::size_t>(triangleCount), 0u);
  visitEpoch_ = 1;
  vertexTriangles.assign(static_cast<std::size_t>(N) + 3, 0);
  for (std::int32_t t = 0; t < triangleCount; ++t) {
    vertexTriangles[static_cast<std::size_t>(T(t, V1))] = t;
    vertexTriangles[static_cast<std::size_t>(T(t, V2))] = t;
    vertexTriangles[static_cast<std::size_t>(T(t, V3))] = t;
  }
  // Outline edges arrive with unset rows; a swap only rewrites records whose rows are set, so
  // only those need to be visited on every swap.
  constraintsWithRows_.clear();
  for (std::size_t i = 0; i < constraints.size(); ++i) {
    if (constraints[i].t1 >= 0 || constraints[i].t2 >= 0) constraintsWithRows_.push_back(i);
  }
  pool_.Reset(triangleCount);
  // One budget for the walks and removal rounds of all constraints: a wide linear multiple of
  // the points. Outlines whose crossed edges would take quadratic work (long collinear runs, an
  // edge through other outline points) stop here and report it instead of running for minutes.
  constraintBudget_ = 256 * (static_cast<std::int64_t>(N) + static_cast<std::int64_t>(constraints.size())) +
                      (1 << 22);
  for (std::size_t i = 0; i < constraints.size(); ++i) {
    const EdgeConstraint c = constraints[i];
    if (c.v1 == c.v2) continue;
    if (c.v1 < 0 || c.v2 < 0 || c.v1 >= N || c.v2 >= N) continue;  // not a point of this face
    pool_.Clear();
    queue_.clear();
    FindIntersectingEdges(c, pool_, queue_);
    RemoveIntersectingEdges(c, queue_);
    if (constraintBudget_ < 0) {
      gaveUp = true;
      return;
    }
  }
}

bool ConstrainedTriangulator::FindStartingEdge(const EdgeConstraint& constraint, EdgeConstraint& startingEdge) {
  startingEdge = EdgeConstraint(-1, -1, -1, -1, 0);
  std::int32_t t = vertexTriangles[static_cast<std::size_t>(constraint.v1)];
  ClearVisited();
  for (;;) {
    MarkVisited(t);
    if (TriangleContainsConstraint(t, constraint)) return false;
    std::int32_t e = 0;
    if (EdgeConstraintIntersectsTriangle(t, constraint, e)) {
      startingEdge = EdgeConstraint(T(t, edgeVertex1[e]), T(t, edgeVertex2[e]), t, T(t, e), e);
      return true;
    }
    std::int32_t next = OUT_OF_BOUNDS;
    for (std::int32_t col = E12; col <= E31; ++col) {
      const std::int32_t n = T(t, col);
      if (n != OUT_OF_BOUNDS && !IsVisited(n) && TriangleContainsPoint(n, constraint.v1)) {
        next = n;
        break;
      }
    }
    if (next == OUT_OF_BOUNDS) return false;
    t = next;
  }
}

bool ConstrainedTriangulator::EdgeConstraintIntersectsTriangle(std::int32_t t, const EdgeConstraint& constraint,
                                                               std::int32_t& edgeIndex) const {
  const Vec2 c1 = P(constraint.v1), c2 = P(constraint.v2);
  const Vec2 p1 = P(T(t, V1)), p2 = P(T(t, V2)), p3 = P(T(t, V3));
  if (MathUtils::LinesIntersect(c1, c2, p1, p2)) {
    edgeIndex = E12;
  } else if (MathUtils::LinesIntersect(c1, c2, p2, p3)) {
    edgeIndex = E23;
  } else if (MathUtils::LinesIntersect(c1, c2, p3, p1)) {
    edgeIndex = E31;
  } else {
    edgeIndex = -1;
    return false;
  }
  return true;
}

void ConstrainedTriangulator::FindIntersectingEdges(const EdgeConstraint& constraint, EdgePool& pool, IdQueue& queue) {
  EdgeConstraint e;
  if (!FindStartingEdge(constraint, e)) return;
  queue.push(pool.Add(e));
  const Vec2 c1 = P(constraint.v1), c2 = P(constraint.v2);
  // A walk along a straight constraint visits each row at most once; the limit only guards
  // against rounding sending it round in circles.
  for (std::int32_t steps = 0;; ++steps) {
    if (--constraintBudget_ < 0) return;
    const std::int32_t t = T(e.t1, e.t1Edge);
    if (t != OUT_OF_BOUNDS && TriangleContainsPoint(t, constraint.v2)) return;
    bool found = false;
    if (t != OUT_OF_BOUNDS && steps <= triangleCount) {
      for (std::int32_t col = E12; col <= E31; ++col) {
        if (T(t, col) == e.t1) continue;
        const std::int32_t a = T(t, edgeVertex1[col]), b = T(t, edgeVertex2[col]);
        if (MathUtils::LinesIntersect(c1, c2, P(a), P(b))) {
          e = EdgeConstraint(a, b, t, T(t, col), col);
          queue.push(pool.Add(e));
          found = true;
          break;
        }
      }
    }
    if (!found) {
      Log(LogLevel::Warning, "Failed to find final triangle, exiting early.");
      return;
    }
  }
}

bool ConstrainedTriangulator::FindQuadFromSharedEdge(std::int32_t t1, std::int32_t t1SharedEdge, Quad& quad) const {
  quad = Quad{};
  if (t1 < 0 || t1 >= triangleCount || t1SharedEdge < E12 || t1SharedEdge > E31) return false;
  const std::int32_t t2 = T(t1, t1SharedEdge);
  std::int32_t e2 = 0;
  if (!FindSharedEdge(t2, t1, e2)) return false;
  quad.q1 = T(t2, edgeVertex2[e2]);
  quad.q2 = T(t2, edgeVertex1[e2]);
  quad.q3 = T(t2, oppositePoint[e2]);
  quad.q4 = T(t1, oppositePoint[t1SharedEdge]);
  quad.t1 = t1;
  quad.t2 = t2;
  quad.t1L = T(t1, previousEdge[t1SharedEdge]);
  quad.t1R = T(t1, nextEdge[t1SharedEdge]);
  quad.t2L = T(t2, nextEdge[e2]);
  quad.t2R = T(t2, previousEdge[e2]);
  return true;
}

void ConstrainedTriangulator::SwapQuadDiagonal(const Quad& quad) {
  std::int32_t* r1 = &T(quad.t1, 0);
  r1[V1] = quad.q4, r1[V2] = quad.q1, r1[V3] = quad.q3, r1[E12] = quad.t1L, r1[E23] = quad.t2L, r1[E31] = quad.t2;
  std::int32_t* r2 = &T(quad.t2, 0);
  r2[V1] = quad.q4, r2[V2] = quad.q3, r2[V3] = quad.q2, r2[E12] = quad.t1, r2[E23] = quad.t2R, r2[E31] = quad.t1R;

  UpdateAdjacency(quad.t2L, quad.t2, quad.t1);
  UpdateAdjacency(quad.t1R, quad.t1, quad.t2);

  // Records gather on the rows of a fan (long collinear runs); their cost counts against the
  // budget like the swaps themselves.
  constraintBudget_ -= static_cast<std::int64_t>(pool_.UpdateAfterSwap(quad, referenceUpdates));
  if (referenceUpdates) {
    for (EdgeConstraint& c : constraints) UpdateEdgeAfterSwap(c, quad);
  } else {
    for (std::size_t i : constraintsWithRows_) UpdateEdgeAfterSwap(constraints[i], quad);
  }

  vertexTriangles[static_cast<std::size_t>(quad.q1)] = quad.t1;
  vertexTriangles[static_cast<std::size_t>(quad.q2)] = quad.t2;
}

void ConstrainedTriangulator::UpdateEdgeAfterSwap(EdgeConstraint& e, const Quad& q) {
  // The first matching rule applies.
  if (e.t1 == q.t1 && e.t2 == q.t1R) {
    e.t1 = q.t2;
    e.t1Edge = E31;
  } else if (e.t1 == q.t1 && e.t2 == q.t1L) {
    e.t1Edge = E12;
  } else if (e.t1 == q.t1R && e.t2 == q.t1) {
    e.t2 = q.t2;
  } else if (e.t1 == q.t1L && e.t2 == q.t1) {
    // unchanged
  } else if (e.t1 == q.t2 && e.t2 == q.t2R) {
    e.t1Edge = E23;
  } else if (e.t1 == q.t2 && e.t2 == q.t2L) {
    e.t1 = q.t1;
    e.t1Edge = E23;
  } else if (e.t1 == q.t2R && e.t2 == q.t2) {
    // unchanged
  } else if (e.t1 == q.t2L && e.t2 == q.t2) {
    e.t2 = q.t1;
  }
}

void ConstrainedTriangulator::RemoveIntersectingEdges(const EdgeConstraint& constraint, IdQueue& intersectingEdges) {
  newEdges_.clear();
  const Vec2 c1 = P(constraint.v1), c2 = P(constraint.v2);
  // The counter ends the loop after a full pass over the queue without a swap. Every swap counts
  // as progress, also one whose new diagonal still crosses the constraint: such swaps are how a
  // run of crossed edges gets through thin spikes, and stopping on them leaves the constraint
  // out. The budget only guards against rounding that swaps in circles.
  std::size_t counter = 0;
  const std::size_t crossed = intersectingEdges.size();
  std::size_t budget = 16 * crossed * crossed + 1024;
  while (!intersectingEdges.empty() && counter <= intersectingEdges.size() && budget-- > 0 &&
         constraintBudget_-- > 0) {
    const std::int32_t id = intersectingEdges.pop();
    const EdgeConstraint e = pool_.Get(id);
    Quad quad;
    // A record out of the queue is left alone by later swaps. One going straight back (its quad
    // not convex) sees no swap in between, so it simply stays live.
    if (!FindQuadFromSharedEdge(e.t1, e.t1Edge, quad)) {
      pool_.SetAlive(id, false);
    } else {
      if (MathUtils::LinesIntersect(P(quad.q4), P(quad.q3), P(quad.q1), P(quad.q2))) {
        pool_.SetAlive(id, false);
        SwapQuadDiagonal(quad);
        const EdgeConstraint newEdge(quad.q3, quad.q4, quad.t1, quad.t2, E31);
        if (MathUtils::LinesIntersect(c1, c2, P(quad.q3), P(quad.q4))) {
          intersectingEdges.push(pool_.Add(newEdge));
        } else {
          newEdges_.push_back(pool_.Add(newEdge));
        }
        counter = 0;
      } else {
        intersectingEdges.push(id);
      }
    }
    ++counter;
  }
  if (!newEdges_.empty()) RestoreConstrainedDelauneyTriangulation(constraint, newEdges_);
}

void ConstrainedTriangulator::RestoreConstrainedDelauneyTriangulation(const EdgeConstraint& constraint,
                                                                      std::vector<std::int32_t>& newEdges) {
  // Edges still queued when the removal gave up are never read again, so updating them along with
  // the new edges changes nothing.
  // Passes normally settle after a few rounds; the limit only stops rounding from cycling.
  const std::size_t maxPasses = 4 * newEdges.size() + 64;
  bool swapped = true;
  for (std::size_t pass = 0; swapped && pass < maxPasses; ++pass) {
    swapped = false;
    for (std::size_t i = 0; i < newEdges.size(); ++i) {
      const EdgeConstraint e = pool_.Get(newEdges[i]);
      if (e == constraint) continue;
      Quad quad;
      if (!FindQuadFromSharedEdge(e.t1, e.t1Edge, quad)) continue;
      if (SwapTest(P(quad.q1), P(quad.q2), P(quad.q3), P(quad.q4))) {
        pool_.SetAlive(newEdges[i], false);  // replaced below: no need to keep it up to date
        SwapQuadDiagonal(quad);
        newEdges[i] = pool_.Add(EdgeConstraint(quad.q3, quad.q4, quad.t1, quad.t2, E31));
        swapped = true;
      }
    }
  }
}

void ConstrainedTriangulator::DiscardTrianglesViolatingConstraints() {
  std::fill(skipTriangle.begin(), skipTriangle.end(), std::uint8_t{1});
  const DirectedPairSet outline(constraints, N + 3);
  if (visitStamp_.size() != static_cast<std::size_t>(triangleCount)) {
    visitStamp_.assign(static_cast<std::size_t>(triangleCount), 0u);
    visitEpoch_ = 1;
  }
  ClearVisited();

  std::vector<std::int32_t> queue;
  queue.reserve(static_cast<std::size_t>(triangleCount));
  auto queueNeighbours = [&](std::int32_t r) {
    const std::int32_t a = T(r, V1), b = T(r, V2), c = T(r, V3);
    if (!outline.Contains(a, b)) queue.push_back(T(r, E12));
    if (!outline.Contains(b, c)) queue.push_back(T(r, E23));
    if (!outline.Contains(c, a)) queue.push_back(T(r, E31));
  };
  for (std::int32_t t = 0; t < triangleCount; ++t) {
    if (IsVisited(t)) continue;
    const std::int32_t a = T(t, V1), b = T(t, V2), c = T(t, V3);
    if (!outline.Contains(a, b) && !outline.Contains(b, c) && !outline.Contains(c, a)) continue;
    skipTriangle[static_cast<std::size_t>(t)] = 0;
    queue.clear();
    queueNeighbours(t);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::int32_t r = queue[head];
      if (r == OUT_OF_BOUNDS || IsVisited(r)) continue;
      skipTriangle[static_cast<std::size_t>(r)] = 0;
      MarkVisited(r);
      queueNeighbours(r);
    }
  }
}

}  // namespace rubble::fracture
