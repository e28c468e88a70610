#include "fracture/constrained_triangulator.h"

#include <algorithm>
#include <span>
#include <utility>

#include "fracture/exact_predicates.h"
#include "fracture/log.h"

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
  // One budget for the walks and polygon scans of all constraints: a wide linear multiple of the
  // points. Only outlines whose edges would take quadratic work stop here and report it.
  constraintBudget_ = 256 * (static_cast<std::int64_t>(N) + static_cast<std::int64_t>(constraints.size())) +
                      (1 << 22);
  for (const EdgeConstraint& c : constraints) {
    if (c.v1 == c.v2) continue;
    if (c.v1 < 0 || c.v2 < 0 || c.v1 >= N || c.v2 >= N) continue;  // not a point of this face
    InsertConstraint(c.v1, c.v2);
    if (constraintBudget_ < 0) {
      gaveUp = true;
      return;
    }
  }
  for (EdgeConstraint& e : constraints) {
    if (e.t1 >= 0 || e.t2 >= 0) LocateEdge(e);
  }
}

std::int32_t ConstrainedTriangulator::EdgeColumn(std::int32_t r, std::int32_t u, std::int32_t v) const {
  for (std::int32_t col = E12; col <= E31; ++col) {
    const std::int32_t x = T(r, edgeVertex1[col]), y = T(r, edgeVertex2[col]);
    if ((x == u && y == v) || (x == v && y == u)) return col;
  }
  return -1;
}

void ConstrainedTriangulator::LocateEdge(EdgeConstraint& e) const {
  if (e.v1 < 0 || e.v1 >= N + 3 || e.v2 < 0 || e.v2 >= N + 3) return;
  std::int32_t t = vertexTriangles[static_cast<std::size_t>(e.v1)];
  for (std::int32_t turns = 0; t != OUT_OF_BOUNDS && turns < triangleCount && TriangleContainsPoint(t, e.v1); ++turns) {
    const std::int32_t col = EdgeColumn(t, e.v1, e.v2);
    if (col >= 0) {
      e.t1 = t, e.t2 = T(t, col), e.t1Edge = col;
      return;
    }
    // On to the next row around v1: across the edge that ends at v1.
    const std::int32_t i = T(t, V1) == e.v1 ? 0 : (T(t, V2) == e.v1 ? 1 : 2);
    t = T(t, E12 + (i + 2) % 3);
  }
}

void ConstrainedTriangulator::InsertConstraint(std::int32_t a, std::int32_t b) {
  using ExactPredicates::Orient;
  std::int32_t t = vertexTriangles[static_cast<std::size_t>(a)];
  if (!TriangleContainsPoint(t, a)) return;  // a point left out of the triangulation
  const Vec2 pa = P(a), pb = P(b);
  auto onTheWay = [&](std::int32_t v) {
    const Vec2 pv = P(v);
    return (static_cast<double>(pv.x) - pa.x) * (static_cast<double>(pb.x) - pa.x) +
               (static_cast<double>(pv.y) - pa.y) * (static_cast<double>(pb.y) - pa.y) >
           0.0;
  };
  auto throughPoint = [] { Log(LogLevel::Warning, "Failed to find final triangle, exiting early."); };

  // Turn around a to the row whose corner at a opens towards b: with the corners (a, u, w)
  // clockwise, u lies left of a->b and w right of it.
  std::int32_t u = 0, w = 0, i = 0;
  for (std::int32_t turns = 0;; ++turns) {
    if (--constraintBudget_ < 0 || turns > triangleCount) return;
    i = T(t, V1) == a ? 0 : (T(t, V2) == a ? 1 : 2);
    u = T(t, (i + 1) % 3), w = T(t, (i + 2) % 3);
    if (u == b || w == b) return;  // already an edge
    const int ou = Orient(pa, pb, P(u)), ow = Orient(pa, pb, P(w));
    if (ou > 0 && ow < 0) break;
    if ((ou == 0 && onTheWay(u)) || (ow == 0 && onTheWay(w))) return throughPoint();
    t = T(t, E12 + (i + 2) % 3);  // across w -> a
    if (t == OUT_OF_BOUNDS) return;
  }

  // Walk along a->b through the rows it crosses, collecting the points left and right of it
  // (two chains from a to b) and, per chain edge, the row beyond it. Nothing changes until the
  // walk has reached b.
  leftChain_.assign({a, u});
  rightChain_.assign({a, w});
  leftOutside_.assign({T(t, E12 + i)});
  rightOutside_.assign({T(t, E12 + (i + 2) % 3)});
  freeRows_.assign({t});
  // The crossed edge runs u -> w in t; the row beyond holds it as w -> u, followed by u -> v and
  // v -> w.
  std::int32_t crossed = E12 + (i + 1) % 3;
  for (;;) {
    if (--constraintBudget_ < 0) return;
    const std::int32_t next = T(t, crossed);
    if (next == OUT_OF_BOUNDS) return;
    const std::int32_t k = T(next, E12) == t ? E12 : (T(next, E23) == t ? E23 : E31);
    const std::int32_t v = T(next, oppositePoint[k]);
    const std::int32_t uv = nextEdge[k], vw = previousEdge[k];
    freeRows_.push_back(next);
    if (v == b) {
      leftChain_.push_back(b), leftOutside_.push_back(T(next, uv));
      rightChain_.push_back(b), rightOutside_.push_back(T(next, vw));
      break;
    }
    const int side = Orient(pa, pb, P(v));
    if (side == 0) return throughPoint();
    if (side > 0) {
      leftChain_.push_back(v), leftOutside_.push_back(T(next, uv));
      crossed = vw;
    } else {
      rightChain_.push_back(v), rightOutside_.push_back(T(next, vw));
      crossed = uv;
    }
    t = next;
  }

  if (HasSpike(leftChain_) || HasSpike(rightChain_)) {
    RetriangulateAroundSpikes(a, b);
    return;
  }
  const std::int32_t left = TriangulatePseudoPolygon(leftChain_, leftOutside_, Links::Now);
  const std::int32_t right = TriangulatePseudoPolygon(rightChain_, rightOutside_, Links::Now);
  T(left, E12) = right;
  T(right, E12) = left;
  if (!freeRows_.empty()) gaveUp = true;  // cannot happen: the new rows replace the removed ones
}

bool ConstrainedTriangulator::HasSpike(const std::vector<std::int32_t>& chain) {
  for (std::size_t i = 2; i < chain.size(); ++i) {
    if (chain[i] == chain[i - 2]) return true;
  }
  return false;
}

void ConstrainedTriangulator::RemoveSpikes(std::vector<std::int32_t>& chain, std::vector<std::int32_t>& outside) {
  // The point on top always equals the chain's previous point, so the edge to the next point
  // keeps its row beyond.
  std::vector<std::int32_t> kept, beyond;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const std::int32_t y = chain[i];
    if (kept.size() >= 2 && kept[kept.size() - 2] == y) {
      interior_.push_back(kept.back());
      kept.pop_back();
      beyond.pop_back();
    } else {
      if (!kept.empty()) beyond.push_back(outside[i - 1]);
      kept.push_back(y);
    }
  }
  chain = std::move(kept);
  outside = std::move(beyond);
}

void ConstrainedTriangulator::RetriangulateAroundSpikes(std::int32_t a, std::int32_t b) {
  using ExactPredicates::Orient;
  // The points at the tips of spikes lie inside the polygons left without their spikes: the
  // polygons are triangulated first, then those points are inserted into them like any point,
  // with every edge of the polygons held in place (unlinked) until the end.
  interior_.clear();
  RemoveSpikes(leftChain_, leftOutside_);
  RemoveSpikes(rightChain_, rightOutside_);
  for (const std::vector<std::int32_t>* chain : {&leftChain_, &rightChain_}) {
    std::vector<std::int32_t> sorted(*chain);
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() || chain->size() < 3) {
      gaveUp = true;  // a cavity of a shape the crossing walk cannot leave in a valid table
      return;
    }
  }
  builtRows_.clear();
  TriangulatePseudoPolygon(leftChain_, leftOutside_, Links::Later);
  TriangulatePseudoPolygon(rightChain_, rightOutside_, Links::Later);
  for (const std::int32_t v : interior_) {
    const Vec2 pv = P(v);
    std::int32_t t = OUT_OF_BOUNDS;
    for (const std::int32_t r : builtRows_) {
      if (Orient(P(T(r, V1)), P(T(r, V2)), pv) <= 0 && Orient(P(T(r, V2)), P(T(r, V3)), pv) <= 0 &&
          Orient(P(T(r, V3)), P(T(r, V1)), pv) <= 0) {
        t = r;
        break;
      }
    }
    if (t == OUT_OF_BOUNDS || freeRows_.size() < 2) {
      gaveUp = true;
      return;
    }
    const std::int32_t r1 = freeRows_.back();
    freeRows_.pop_back();
    const std::int32_t r2 = freeRows_.back();
    freeRows_.pop_back();
    SplitRow(v, t, r1, r2);
    builtRows_.push_back(r1);
    builtRows_.push_back(r2);
    RestoreDelauneyTriangulation(v, t, r1, r2);
  }
  if (!freeRows_.empty()) {
    gaveUp = true;
    return;
  }
  // Link the open edges: the chain edges to the rows beyond them, the new edge a-b across.
  struct Open {
    std::int32_t lo, hi, row, column;
    bool operator<(const Open& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  };
  std::vector<Open> open;
  for (const std::int32_t r : builtRows_) {
    for (std::int32_t col = E12; col <= E31; ++col) {
      if (T(r, col) != OUT_OF_BOUNDS) continue;
      const std::int32_t x = T(r, edgeVertex1[col]), y = T(r, edgeVertex2[col]);
      open.push_back({std::min(x, y), std::max(x, y), r, col});
    }
  }
  std::sort(open.begin(), open.end());
  auto find = [&](std::int32_t x, std::int32_t y) {
    return std::lower_bound(open.begin(), open.end(), Open{std::min(x, y), std::max(x, y), 0, 0});
  };
  for (const auto& [chain, outside] : {std::pair{&leftChain_, &leftOutside_}, std::pair{&rightChain_, &rightOutside_}}) {
    for (std::size_t i = 0; i + 1 < chain->size(); ++i) {
      const std::int32_t s = (*chain)[i], e = (*chain)[i + 1], o = (*outside)[i];
      const auto it = find(s, e);
      if (it == open.end() || it->lo != std::min(s, e) || it->hi != std::max(s, e)) {
        gaveUp = true;
        return;
      }
      if (o == OUT_OF_BOUNDS) continue;
      T(it->row, it->column) = o;
      const std::int32_t col = EdgeColumn(o, s, e);
      if (col >= 0) T(o, col) = it->row;
    }
  }
  const auto ab = find(a, b);
  if (ab == open.end() || ab + 1 == open.end() || (ab + 1)->lo != ab->lo || (ab + 1)->hi != ab->hi) {
    gaveUp = true;
    return;
  }
  T(ab->row, ab->column) = (ab + 1)->row;
  T((ab + 1)->row, (ab + 1)->column) = ab->row;
  for (const std::int32_t r : builtRows_) {
    for (std::int32_t k = V1; k <= V3; ++k) vertexTriangles[static_cast<std::size_t>(T(r, k))] = r;
  }
}

std::int32_t ConstrainedTriangulator::TriangulatePseudoPolygon(const std::vector<std::int32_t>& chain,
                                                               const std::vector<std::int32_t>& outside, Links links) {
  using ExactPredicates::InCircle;
  using ExactPredicates::Orient;
  std::int32_t top = OUT_OF_BOUNDS;
  tasks_.clear();
  tasks_.push_back({0, static_cast<std::int32_t>(chain.size()) - 1, OUT_OF_BOUNDS, 0});
  while (!tasks_.empty()) {
    const Task task = tasks_.back();
    tasks_.pop_back();
    const std::int32_t s = chain[static_cast<std::size_t>(task.lo)], e = chain[static_cast<std::size_t>(task.hi)];
    if (task.hi - task.lo == 1) {
      // A chain edge: link the row above it with the row beyond it.
      const std::int32_t o = links == Links::Now ? outside[static_cast<std::size_t>(task.lo)] : OUT_OF_BOUNDS;
      T(task.parent, task.column) = o;
      if (o != OUT_OF_BOUNDS) {
        const std::int32_t col = EdgeColumn(o, s, e);
        if (col >= 0) T(o, col) = task.parent;
      }
      continue;
    }
    // The point whose circle with the base holds no other point of the polygon: the circles
    // through s and e on one side of them are nested, so one pass finds it.
    const Vec2 ps = P(s), pe = P(e);
    std::int32_t c = task.lo + 1;
    int orient = Orient(ps, pe, P(chain[static_cast<std::size_t>(c)]));
    for (std::int32_t j = task.lo + 2; j < task.hi; ++j) {
      const Vec2 pc = P(chain[static_cast<std::size_t>(c)]), pj = P(chain[static_cast<std::size_t>(j)]);
      if (orient * InCircle(ps, pe, pc, pj) > 0) {
        c = j;
        orient = Orient(ps, pe, pj);
      }
    }
    constraintBudget_ -= task.hi - task.lo;
    const std::int32_t m = chain[static_cast<std::size_t>(c)];
    const std::int32_t r = freeRows_.back();
    freeRows_.pop_back();
    if (links == Links::Later) builtRows_.push_back(r);
    // Clockwise corners with the base edge at E12; the two other edges face the sub-polygons.
    std::int32_t* row = &T(r, 0);
    std::int32_t loColumn = E31, hiColumn = E23;
    if (orient < 0) {
      row[V1] = s, row[V2] = e, row[V3] = m;
    } else {
      row[V1] = e, row[V2] = s, row[V3] = m;
      loColumn = E23, hiColumn = E31;
    }
    row[E12] = task.parent;
    if (task.parent == OUT_OF_BOUNDS) {
      top = r;
    } else {
      T(task.parent, task.column) = r;
    }
    vertexTriangles[static_cast<std::size_t>(s)] = r;
    vertexTriangles[static_cast<std::size_t>(e)] = r;
    vertexTriangles[static_cast<std::size_t>(m)] = r;
    tasks_.push_back({task.lo, c, r, loColumn});
    tasks_.push_back({c, task.hi, r, hiColumn});
  }
  return top;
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
