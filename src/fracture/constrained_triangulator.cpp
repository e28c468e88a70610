#include "fracture/constrained_triangulator.h"

#include <bit>
#include <utility>

#include "fracture/log.h"
#include "fracture/math_utils.h"

namespace rubble::fracture {
namespace {

// Set of directed point pairs (open addressing over flat arrays).
class DirectedPairSet {
 public:
  explicit DirectedPairSet(std::span<const EdgeConstraint> edges) {
    const std::size_t cap = std::bit_ceil(edges.size() * 2 + 2);
    keys_.assign(cap, kEmpty);
    mask_ = cap - 1;
    for (const EdgeConstraint& e : edges) Insert(Key(e.v1, e.v2));
  }
  bool Contains(std::int32_t a, std::int32_t b) const {
    const std::uint64_t k = Key(a, b);
    if (k == kEmpty) return hasEmptyKey_;
    for (std::size_t i = Slot(k);; i = (i + 1) & mask_) {
      if (keys_[i] == k) return true;
      if (keys_[i] == kEmpty) return false;
    }
  }

 private:
  static constexpr std::uint64_t kEmpty = ~0ull;
  static std::uint64_t Key(std::int32_t a, std::int32_t b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
  }
  std::size_t Slot(std::uint64_t k) const {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    return static_cast<std::size_t>(k) & mask_;
  }
  void Insert(std::uint64_t k) {
    if (k == kEmpty) {
      hasEmptyKey_ = true;
      return;
    }
    for (std::size_t i = Slot(k);; i = (i + 1) & mask_) {
      if (keys_[i] == k) return;
      if (keys_[i] == kEmpty) {
        keys_[i] = k;
        return;
      }
    }
  }
  std::vector<std::uint64_t> keys_;
  std::size_t mask_ = 0;
  bool hasEmptyKey_ = false;
};

}  // namespace

EdgeConstraint ConstrainedTriangulator::EdgeQueue::pop() {
  const EdgeConstraint e = items[head++];
  // Reclaim the consumed front once it dominates, so re-queued edges do not grow the buffer.
  if (head > 64 && head * 2 > items.size()) {
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
    head = 0;
  }
  return e;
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
  for (std::size_t i = 0; i < constraints.size(); ++i) {
    const EdgeConstraint c = constraints[i];
    if (c.v1 == c.v2) continue;
    if (c.v1 < 0 || c.v2 < 0 || c.v1 >= N || c.v2 >= N) continue;  // not a point of this face
    queue_.clear();
    FindIntersectingEdges(c, queue_);
    RemoveIntersectingEdges(c, queue_);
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

void ConstrainedTriangulator::FindIntersectingEdges(const EdgeConstraint& constraint, EdgeQueue& queue) {
  EdgeConstraint e;
  if (!FindStartingEdge(constraint, e)) return;
  queue.push(e);
  const Vec2 c1 = P(constraint.v1), c2 = P(constraint.v2);
  // A walk along a straight constraint visits each row at most once; the limit only guards
  // against rounding sending it round in circles.
  for (std::int32_t steps = 0;; ++steps) {
    const std::int32_t t = T(e.t1, e.t1Edge);
    if (t != OUT_OF_BOUNDS && TriangleContainsPoint(t, constraint.v2)) return;
    bool found = false;
    if (t != OUT_OF_BOUNDS && steps <= triangleCount) {
      for (std::int32_t col = E12; col <= E31; ++col) {
        if (T(t, col) == e.t1) continue;
        const std::int32_t a = T(t, edgeVertex1[col]), b = T(t, edgeVertex2[col]);
        if (MathUtils::LinesIntersect(c1, c2, P(a), P(b))) {
          e = EdgeConstraint(a, b, t, T(t, col), col);
          queue.push(e);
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

void ConstrainedTriangulator::SwapQuadDiagonal(const Quad& quad, std::span<EdgeConstraint> edges1,
                                               std::span<EdgeConstraint> edges2, bool updateConstraints) {
  std::int32_t* r1 = &T(quad.t1, 0);
  r1[V1] = quad.q4, r1[V2] = quad.q1, r1[V3] = quad.q3, r1[E12] = quad.t1L, r1[E23] = quad.t2L, r1[E31] = quad.t2;
  std::int32_t* r2 = &T(quad.t2, 0);
  r2[V1] = quad.q4, r2[V2] = quad.q3, r2[V3] = quad.q2, r2[E12] = quad.t1, r2[E23] = quad.t2R, r2[E31] = quad.t1R;

  UpdateAdjacency(quad.t2L, quad.t2, quad.t1);
  UpdateAdjacency(quad.t1R, quad.t1, quad.t2);

  UpdateEdgesAfterSwap(edges1, quad);
  UpdateEdgesAfterSwap(edges2, quad);
  if (updateConstraints) {
    for (std::size_t i : constraintsWithRows_) UpdateEdgesAfterSwap({&constraints[i], 1}, quad);
  }

  vertexTriangles[static_cast<std::size_t>(quad.q1)] = quad.t1;
  vertexTriangles[static_cast<std::size_t>(quad.q2)] = quad.t2;
}

void ConstrainedTriangulator::UpdateEdgesAfterSwap(std::span<EdgeConstraint> edges, const Quad& q) {
  for (EdgeConstraint& e : edges) {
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
}

void ConstrainedTriangulator::RemoveIntersectingEdges(const EdgeConstraint& constraint, EdgeQueue& intersectingEdges) {
  newEdges_.clear();
  const Vec2 c1 = P(constraint.v1), c2 = P(constraint.v2);
  std::size_t counter = 0;
  while (!intersectingEdges.empty() && counter <= intersectingEdges.size()) {
    const EdgeConstraint e = intersectingEdges.pop();
    Quad quad;
    if (FindQuadFromSharedEdge(e.t1, e.t1Edge, quad)) {
      if (MathUtils::LinesIntersect(P(quad.q4), P(quad.q3), P(quad.q1), P(quad.q2))) {
        SwapQuadDiagonal(quad, intersectingEdges.live(), newEdges_, true);
        const EdgeConstraint newEdge(quad.q3, quad.q4, quad.t1, quad.t2, E31);
        if (MathUtils::LinesIntersect(c1, c2, P(quad.q3), P(quad.q4))) {
          intersectingEdges.push(newEdge);
        } else {
          newEdges_.push_back(newEdge);
          counter = 0;
        }
      } else {
        intersectingEdges.push(e);
      }
    }
    ++counter;
  }
  if (!newEdges_.empty()) RestoreConstrainedDelauneyTriangulation(constraint, newEdges_);
}

void ConstrainedTriangulator::RestoreConstrainedDelauneyTriangulation(const EdgeConstraint& constraint,
                                                                      std::vector<EdgeConstraint>& newEdges) {
  // Passes normally settle after a few rounds; the limit only stops rounding from cycling.
  const std::size_t maxPasses = 4 * newEdges.size() + 64;
  bool swapped = true;
  for (std::size_t pass = 0; swapped && pass < maxPasses; ++pass) {
    swapped = false;
    for (std::size_t i = 0; i < newEdges.size(); ++i) {
      const EdgeConstraint e = newEdges[i];
      if (e == constraint) continue;
      Quad quad;
      if (!FindQuadFromSharedEdge(e.t1, e.t1Edge, quad)) continue;
      if (SwapTest(P(quad.q1), P(quad.q2), P(quad.q3), P(quad.q4))) {
        SwapQuadDiagonal(quad, newEdges, {}, true);
        newEdges[i] = EdgeConstraint(quad.q3, quad.q4, quad.t1, quad.t2, E31);
        swapped = true;
      }
    }
  }
}

void ConstrainedTriangulator::DiscardTrianglesViolatingConstraints() {
  std::fill(skipTriangle.begin(), skipTriangle.end(), std::uint8_t{1});
  const DirectedPairSet outline(constraints);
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
