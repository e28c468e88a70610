#include "fracture/triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fracture/bin_sort.h"
#include "fracture/exact_predicates.h"
#include "fracture/insertion_order.h"
#include "fracture/math_utils.h"

namespace rubble::fracture {
namespace {

constexpr float kFloatMax = 3.4028235e38f;

// trunc(v) limited to [0, n - 1]; coordinates in [0, 1] never need the limit, it only keeps
// non-finite input from indexing outside the bins.
std::int32_t BinCoordinate(float v, std::int32_t n) {
  if (!(v >= 0.0f)) return 0;
  if (v >= static_cast<float>(n - 1)) return n - 1;
  return static_cast<std::int32_t>(v);
}

// Exactly the same coordinates (Vec2's == allows a tolerance).
bool SameSpot(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

Triangulator::Triangulator(std::span<const MeshVertex> inputPoints, Vec3 normal_) : normal(normal_) {
  normalizationScaleFactor = 1.0f;
  if (inputPoints.size() < 3) return;
  N = static_cast<std::int32_t>(inputPoints.size());
  triangleCount = 2 * N + 1;
  triangulation.assign(static_cast<std::size_t>(triangleCount) * 6, 0);
  skipTriangle.assign(static_cast<std::size_t>(triangleCount), 0);
  points.resize(static_cast<std::size_t>(N) + 3);

  // The in-plane basis follows the first two points. Welded points can lie as little as 1e-5
  // apart, too close for a direction: then the first point far enough from point 0 serves, and
  // failing that (or with a zero normal) a basis from the normal alone.
  const Vec3 unitNormal = normal.Normalized();
  Vec3 e1 = (inputPoints[0].position - inputPoints[1].position).Normalized();
  for (std::size_t k = 2; e1.SqrLength() == 0.0f && k < inputPoints.size(); ++k) {
    e1 = (inputPoints[0].position - inputPoints[k].position).Normalized();
  }
  Vec3 e2 = Vec3::Cross(e1, unitNormal).Normalized();
  if (e2.SqrLength() == 0.0f) {
    if (unitNormal.SqrLength() == 0.0f) {
      e1 = Vec3(1, 0, 0), e2 = Vec3(0, 0, 1);
    } else {
      const Vec3 axis = std::fabs(unitNormal.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
      e1 = Vec3::Cross(axis, unitNormal).Normalized();
      e2 = Vec3::Cross(e1, unitNormal).Normalized();
    }
  }
  for (std::int32_t i = 0; i < N; ++i) {
    const Vec3 p = inputPoints[static_cast<std::size_t>(i)].position;
    points[static_cast<std::size_t>(i)] = TriangulationPoint(i, Vec2(Vec3::Dot(e1, p), Vec3::Dot(e2, p)));
  }
}

std::vector<std::int32_t> Triangulator::Triangulate() {
  if (N <= 2) return {};
  AddSuperTriangle();
  NormalizeCoordinates();
  ComputeTriangulation();
  DiscardTrianglesWithSuperTriangleVertices();
  return CollectTriangles();
}

std::vector<std::int32_t> Triangulator::CollectTriangles() const {
  std::vector<std::int32_t> result;
  result.reserve(static_cast<std::size_t>(triangleCount) * 3);
  for (std::int32_t t = 0; t < triangleCount; ++t) {
    if (skipTriangle[static_cast<std::size_t>(t)]) continue;
    result.push_back(T(t, V1));
    result.push_back(T(t, V2));
    result.push_back(T(t, V3));
  }
  return result;
}

void Triangulator::AddSuperTriangle() {
  // Normalised space: the three corners enclose the unit square with a wide margin.
  points[static_cast<std::size_t>(N)] = TriangulationPoint(N, Vec2(-100.0f, -100.0f));
  points[static_cast<std::size_t>(N) + 1] = TriangulationPoint(N + 1, Vec2(0.0f, 100.0f));
  points[static_cast<std::size_t>(N) + 2] = TriangulationPoint(N + 2, Vec2(100.0f, -100.0f));
  T(SUPERTRIANGLE, V1) = N;
  T(SUPERTRIANGLE, V2) = N + 1;
  T(SUPERTRIANGLE, V3) = N + 2;
  T(SUPERTRIANGLE, E12) = OUT_OF_BOUNDS;
  T(SUPERTRIANGLE, E23) = OUT_OF_BOUNDS;
  T(SUPERTRIANGLE, E31) = OUT_OF_BOUNDS;
}

void Triangulator::NormalizeCoordinates() {
  float xmin = kFloatMax, xmax = -kFloatMax, ymin = kFloatMax, ymax = -kFloatMax;
  for (std::int32_t i = 0; i < N; ++i) {
    const Vec2 c = points[static_cast<std::size_t>(i)].coords;
    if (c.x < xmin) xmin = c.x;
    if (c.x > xmax) xmax = c.x;
    if (c.y < ymin) ymin = c.y;
    if (c.y > ymax) ymax = c.y;
  }
  const float dx = xmax - xmin, dy = ymax - ymin;
  normalizationScaleFactor = dx > dy ? dx : dy;
  // All points at one spot: keep them there instead of dividing by zero.
  if (!(normalizationScaleFactor > 0.0f)) normalizationScaleFactor = 1.0f;
  for (std::int32_t i = 0; i < N; ++i) {
    Vec2& c = points[static_cast<std::size_t>(i)].coords;
    c = Vec2((c.x - xmin) / normalizationScaleFactor, (c.y - ymin) / normalizationScaleFactor);
  }
}

std::vector<TriangulationPoint> Triangulator::SortPointsIntoBins() {
  const std::int32_t n =
      static_cast<std::int32_t>(std::lround(std::pow(static_cast<float>(N), 0.25f)));
  const float scale = 0.99f * static_cast<float>(n);
  for (std::int32_t k = 0; k < N; ++k) {
    TriangulationPoint& p = points[static_cast<std::size_t>(k)];
    const std::int32_t i = BinCoordinate(scale * p.coords.y, n);
    const std::int32_t j = BinCoordinate(scale * p.coords.x, n);
    p.bin = BinSort::GetBinNumber(i, j, n);
  }
  std::vector<TriangulationPoint> sorted = BinSort::Sort(points, N, n * n);
  // A single bin (five points or fewer) keeps the input order.
  if (n > 1) OrderWithinBins(std::span<TriangulationPoint>(sorted.data(), static_cast<std::size_t>(N)));
  return sorted;
}

void Triangulator::PackCoordinates() {
  coords_.resize(points.size());
  // Coordinates below 2^-30 in magnitude are taken as 0 (a shift of under 1e-9 of the cap's size):
  // every other single-precision coordinate lies on the grid on which the exact predicates
  // compute, so every sign the triangulator tests is exact.
  auto flush = [](float v) { return std::fabs(v) < 9.31322575e-10f ? 0.0f : v; };
  for (std::size_t i = 0; i < points.size(); ++i) coords_[i] = Vec2(flush(points[i].coords.x), flush(points[i].coords.y));
}

bool Triangulator::ComputeTriangulation() {
  const std::vector<TriangulationPoint> sorted = SortPointsIntoBins();
  PackCoordinates();
  swapStack_.reserve(64);
  std::int32_t t = 0;
  std::int32_t last = 0;
  // Work grows linearly with the points on every input this was measured on; the budgets are a
  // wide multiple of that, so only inputs that would otherwise run for minutes (walks bouncing
  // near collinear runs, swaps cycling on rounding) stop early and report it.
  const std::int64_t n64 = N;
  // The exhaustive search for a lost point costs the rows so far; a fixed allowance of some ten
  // million row tests keeps duplicate-heavy inputs exact while bounding the worst case.
  std::int64_t walkBudget = 256 * n64 + (1 << 26);
  // Cocircular runs (cut outlines of cylinders) legitimately take a few hundred swaps per point;
  // the fixed allowance keeps them exact and still ends any input within about a second.
  swapBudget_ = 256 * n64 + (std::int64_t{1} << 27);
  for (std::int32_t k = 0; k < N; ++k) {
    const TriangulationPoint& tp = sorted[static_cast<std::size_t>(k)];
    const Vec2 p = P(tp.index);
    bool found = false;
    std::int32_t steps = 1;
    std::int32_t previous = -2;  // no row yet
    for (;;) {
      const Vec2 p1 = P(T(t, V1)), p2 = P(T(t, V2)), p3 = P(T(t, V3));
      // The edge back to the row just left needs no test: p lies on this row's side of it.
      std::int32_t next;
      if (T(t, E12) != previous && ExactPredicates::Orient(p1, p2, p) > 0) {
        next = T(t, E12);
      } else if (T(t, E23) != previous && ExactPredicates::Orient(p2, p3, p) > 0) {
        next = T(t, E23);
      } else if (T(t, E31) != previous && ExactPredicates::Orient(p3, p1, p) > 0) {
        next = T(t, E31);
      } else {
        found = true;
        break;
      }
      previous = t;
      t = next;
      if (t == OUT_OF_BOUNDS) break;
      if (steps > last) break;  // step limit: t keeps the row reached
      ++steps;
    }
    walkBudget -= steps;
    if (!found) {
      // The walk gave up (rounding can send it round in circles near collinear points). Rather
      // than leave the point out, which leaves a hole in the cap, search the rows directly.
      walkBudget -= last;
      t = FindContainingRow(p, last);
    }
    if (walkBudget < 0 || swapBudget_ < 0) {
      gaveUp = true;
      return false;
    }
    if (SameSpot(P(T(t, V1)), p) || SameSpot(P(T(t, V2)), p) || SameSpot(P(T(t, V3)), p)) {
      // A second point at the same spot: inserting it would leave flat triangles. It is left
      // out; its two reserved rows hold super-triangle corners only, so they are dropped.
      for (std::int32_t r = last + 1; r <= last + 2; ++r) {
        std::int32_t* row = &T(r, 0);
        row[V1] = row[V2] = row[V3] = N;
        row[E12] = row[E23] = row[E31] = OUT_OF_BOUNDS;
      }
      last += 2;
      continue;
    }
    InsertPointIntoTriangle(tp.index, t, last);
    last += 2;
    t = last;
  }
  if (swapBudget_ < 0) {
    gaveUp = true;
    return false;
  }
  return true;
}

std::int32_t Triangulator::FindContainingRow(Vec2 p, std::int32_t last) const {
  // Rows 0 .. last are in use. Take the first row that holds p by the walk's own tests; when
  // rounding lets none hold it, the row it lies least outside of.
  std::int32_t best = 0;
  float bestExcess = std::numeric_limits<float>::infinity();
  for (std::int32_t r = 0; r <= last; ++r) {
    if (T(r, V1) == T(r, V2)) continue;  // rows of a point left out
    const Vec2 p1 = P(T(r, V1)), p2 = P(T(r, V2)), p3 = P(T(r, V3));
    if (ExactPredicates::Orient(p1, p2, p) <= 0 && ExactPredicates::Orient(p2, p3, p) <= 0 &&
        ExactPredicates::Orient(p3, p1, p) <= 0) {
      return r;
    }
    const float a = MathUtils::Cross(p2 - p1, p - p1), b = MathUtils::Cross(p3 - p2, p - p2),
                c = MathUtils::Cross(p1 - p3, p - p3);
    const float excess = std::max(a, std::max(b, c));
    if (excess < bestExcess) bestExcess = excess, best = r;
  }
  return best;
}

void Triangulator::InsertPointIntoTriangle(std::int32_t p, std::int32_t t, std::int32_t last) {
  SplitRow(p, t, last + 1, last + 2);
  RestoreDelauneyTriangulation(p, t, last + 1, last + 2);
}

void Triangulator::SplitRow(std::int32_t p, std::int32_t t, std::int32_t r1, std::int32_t r2) {
  const std::int32_t a = T(t, V1), b = T(t, V2), c = T(t, V3);
  const std::int32_t n12 = T(t, E12), n23 = T(t, E23), n31 = T(t, E31);

  std::int32_t* row1 = &T(r1, 0);
  row1[V1] = p, row1[V2] = b, row1[V3] = c, row1[E12] = r2, row1[E23] = n23, row1[E31] = t;
  std::int32_t* row2 = &T(r2, 0);
  row2[V1] = p, row2[V2] = a, row2[V3] = b, row2[E12] = t, row2[E23] = n12, row2[E31] = r1;

  UpdateAdjacency(n12, t, r2);
  UpdateAdjacency(n23, t, r1);

  std::int32_t* row0 = &T(t, 0);
  row0[V1] = p, row0[V2] = c, row0[V3] = a, row0[E12] = r1, row0[E23] = n31, row0[E31] = r2;
}

namespace {

// In row t of the table tri, replaces the first neighbour link to tOld (E12, E23, E31) by tNew.
inline void ReplaceNeighbour(std::int32_t* tri, std::int32_t t, std::int32_t tOld, std::int32_t tNew) {
  if (t == Triangulator::OUT_OF_BOUNDS) return;
  std::int32_t* row = tri + static_cast<std::size_t>(t) * 6;
  const std::int32_t col = row[Triangulator::E12] == tOld ? Triangulator::E12
                           : (row[Triangulator::E23] == tOld ? Triangulator::E23 : Triangulator::E31);
  if (row[col] == tOld) row[col] = tNew;
}

// The swap step of the insertion on the raw table: t1 holds p at V1 and t2 lies across t1's E23.
// Kept inline so the insertion loop holds the table, the coordinates and p's position in
// registers across all its swaps.
[[gnu::always_inline]] inline bool SwapIfNeeded(std::int32_t* tri, const Vec2* xy, std::int32_t p, Vec2 pp,
                                                std::int32_t t1, std::int32_t t2, std::int32_t& t3, std::int32_t& t4) {
  using T = Triangulator;
  // The edge of t2 shared with t1 (E12, then E23, else E31) as a rotation k of t2's columns, so
  // the corners and neighbours are read without branching on it.
  const std::int32_t* row = tri + static_cast<std::size_t>(t2) * 6;
  const std::int32_t k = row[T::E12] == t1 ? 0 : (row[T::E23] == t1 ? 1 : 2);
  static constexpr std::int32_t kNext[5] = {1, 2, 0, 1, 2};
  const std::int32_t k1 = kNext[k], k2 = kNext[k + 1];
  const std::int32_t a = row[k], b = row[k1], c = row[k2];
  t3 = row[T::E12 + k1], t4 = row[T::E12 + k2];
  // t2 is a row from before p's insertion, clockwise and not flat, so (b, a, c) runs
  // counter-clockwise: the swap is due when p lies strictly inside its circle.
  if (ExactPredicates::InCircle(xy[b], xy[a], xy[c], pp) <= 0) return false;

  std::int32_t* r1 = tri + static_cast<std::size_t>(t1) * 6;
  std::int32_t* r2 = tri + static_cast<std::size_t>(t2) * 6;
  const std::int32_t t1E31 = r1[T::E31];
  ReplaceNeighbour(tri, t3, t2, t1);
  ReplaceNeighbour(tri, t1E31, t1, t2);
  r1[T::V1] = p, r1[T::V2] = b, r1[T::V3] = c, r1[T::E23] = t3, r1[T::E31] = t2;
  r2[T::V1] = p, r2[T::V2] = c, r2[T::V3] = a, r2[T::E12] = t1, r2[T::E23] = t4, r2[T::E31] = t1E31;
  return true;
}

}  // namespace

void Triangulator::RestoreDelauneyTriangulation(std::int32_t p, std::int32_t t1, std::int32_t t2, std::int32_t t3) {
  std::int32_t* tri = triangulation.data();
  const Vec2* xy = coords_.data();
  const Vec2 pp = xy[p];
  swapStack_.clear();
  swapStack_.push_back({t1, tri[static_cast<std::size_t>(t1) * 6 + E23]});
  swapStack_.push_back({t2, tri[static_cast<std::size_t>(t2) * 6 + E23]});
  swapStack_.push_back({t3, tri[static_cast<std::size_t>(t3) * 6 + E23]});
  // In exact arithmetic the swaps of one insertion are bounded by the row count; the limit only
  // stops rounding from cycling forever. The shared budget bounds the whole insertion phase.
  std::int64_t budget = 4 * static_cast<std::int64_t>(triangleCount) + 64;
  while (!swapStack_.empty()) {
    const RowPair pair = swapStack_.back();
    swapStack_.pop_back();
    if (pair.u == OUT_OF_BOUNDS) continue;
    std::int32_t t3Out = 0, t4Out = 0;
    if (SwapIfNeeded(tri, xy, p, pp, pair.t, pair.u, t3Out, t4Out)) {
      if (--budget < 0 || --swapBudget_ < 0) break;
      swapStack_.push_back({pair.t, t3Out});
      swapStack_.push_back({pair.u, t4Out});
    }
  }
}

bool Triangulator::SwapQuadDiagonalIfNeeded(std::int32_t p, std::int32_t t1, std::int32_t t2, std::int32_t& t3,
                                            std::int32_t& t4) {
  return SwapIfNeeded(triangulation.data(), coords_.data(), p, P(p), t1, t2, t3, t4);
}

void Triangulator::DiscardTrianglesWithSuperTriangleVertices() {
  for (std::int32_t t = 0; t < triangleCount; ++t) {
    if (T(t, V1) >= N || T(t, V2) >= N || T(t, V3) >= N) skipTriangle[static_cast<std::size_t>(t)] = 1;
  }
}

}  // namespace rubble::fracture
