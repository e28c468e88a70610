#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "fracture/bin_sort.h"
#include "fracture/cdt_checks.h"
#include "fracture/constrained_triangulator.h"
#include "fracture/edge_constraint.h"
#include "fracture/log.h"
#include "fracture/math_utils.h"
#include "fracture/triangulator.h"

namespace rubble::fracture {
namespace {

// Points in the z = 0 plane seen along normal (0, 0, 1). With e1 = normalised(p0 - p1) and
// e2 = e1 x n, the 2D frame of the square below is x' = -x, y' = y... the helper computes it.
std::vector<MeshVertex> Points(const std::vector<Vec2>& xy) {
  std::vector<MeshVertex> v;
  for (Vec2 p : xy) v.emplace_back(Vec3(p.x, p.y, 0));
  return v;
}

// Signed area (2D frame of the triangulator) of the polygon 0, 1, ..., n-1: negative = clockwise.
float FrameSignedArea(const Triangulator& t, std::size_t n) {
  float a = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = t.points[i].coords, q = t.points[(i + 1) % n].coords;
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

std::vector<EdgeConstraint> Loop(std::size_t n, bool reverse) {
  std::vector<EdgeConstraint> c;
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<std::int32_t>(i), b = static_cast<std::int32_t>((i + 1) % n);
    // Reversing swaps the ends of each edge but keeps the edges in order; for n = 4 the last one
    // joins 3 and 0.
    c.push_back(reverse ? EdgeConstraint(b, a) : EdgeConstraint(a, b));
  }
  return c;
}

// Outline loop whose edges run clockwise in the triangulator's 2D frame.
std::vector<EdgeConstraint> ClockwiseLoop(const std::vector<MeshVertex>& pts, Vec3 n) {
  // Constructing the probe is enough to project the points. It must use the same normal as the
  // real triangulator, because looking from the other side mirrors the frame and turns clockwise
  // into counter-clockwise.
  const Triangulator probe(pts, n);
  return Loop(pts.size(), FrameSignedArea(probe, pts.size()) > 0);
}

float Area2D(const Triangulator& t, const std::vector<std::int32_t>& tris) {
  float a = 0;
  for (std::size_t i = 0; i < tris.size(); i += 3) {
    const Vec2 p = t.points[tris[i]].coords, q = t.points[tris[i + 1]].coords, r = t.points[tris[i + 2]].coords;
    // Absolute values keep triangles of opposite winding from cancelling, so an overlap shows up
    // as too much area.
    a += std::fabs(MathUtils::Cross(q - p, r - p)) * 0.5f;
  }
  // Triangulate leaves the coordinates divided by the scale factor, so an area needs its square to
  // return to input units.
  return a * t.normalizationScaleFactor * t.normalizationScaleFactor;
}

TEST(EdgeConstraint, EqualityAndHashIgnoreDirection) {
  const EdgeConstraint a(3, 5), b(5, 3), c(3, 6);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b, a);
  EXPECT_NE(a, c);
  EXPECT_EQ(std::hash<EdgeConstraint>()(a), std::hash<EdgeConstraint>()(b));
  EXPECT_EQ(EdgeConstraint(1, 2, 7, 8, 4), EdgeConstraint(2, 1));  // rows do not take part
  std::unordered_set<EdgeConstraint> set{a};
  // Finding (5, 3) in a set that holds (3, 5) needs both the hash and the equality to ignore
  // direction.
  EXPECT_TRUE(set.contains(b));
  EXPECT_EQ(a.ToString(), "Edge: T-1->T-1 (V3->V5)");
  EXPECT_EQ(a.t1Edge, 0);
}

TEST(MathUtils2D, SharedEndPointIsNoIntersectionButAConvexQuad) {
  const Vec2 a1(0, 0), a2(1, 1), b1(1, 1), b2(2, 0);
  EXPECT_FALSE(MathUtils::LinesIntersect(a1, a2, b1, b2));
  // The same four points pass here: this predicate does not screen out shared end points,
  // LinesIntersect does.
  EXPECT_TRUE(MathUtils::IsQuadConvex(a1, a2, b1, b2));
  // Within the tolerance counts as shared.
  EXPECT_FALSE(MathUtils::LinesIntersect(a1, a2, Vec2(1.000001f, 1), b2));
}

TEST(MathUtils2D, CrossingTouchingAndApartSegments) {
  struct Case {
    Vec2 a1, a2, b1, b2;
    bool intersect;
  };
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},     // proper crossing
      {{0, 0}, {2, 0}, {1, 0}, {1, 1}, true},     // touching counts
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},    // parallel apart
      {{0, 0}, {1, 1}, {2, 0}, {3, -1}, false},   // apart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtils::LinesIntersect(c.a1, c.a2, c.b1, c.b2), c.intersect);
  }
  EXPECT_TRUE(MathUtils::IsPointOnRightSideOfLine({0, 0}, {0, 1}, {1, 0.5f}));
  // A point exactly on the line counts as right; only the next one, at x = -1, is left of the
  // upward line.
  EXPECT_TRUE(MathUtils::IsPointOnRightSideOfLine({0, 0}, {0, 1}, {0, 0.5f}));
  EXPECT_FALSE(MathUtils::IsPointOnRightSideOfLine({0, 0}, {0, 1}, {-1, 0.5f}));
}

TEST(Triangulator, UnitSquareWithClockwiseOutlineGivesTwoTriangles) {
  const auto pts = Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const Vec3 n(0, 0, 1);
  ConstrainedTriangulator t(pts, ClockwiseLoop(pts, n), n);
  const std::vector<std::int32_t> tris = t.Triangulate();
  ASSERT_EQ(tris.size(), 6u);
  for (std::int32_t i : tris) EXPECT_LT(i, 4);
  EXPECT_NEAR(Area2D(t, tris), 1.0f, 1e-5f);
  // Every kept triangle runs clockwise in the 2D frame.
  for (std::size_t i = 0; i < tris.size(); i += 3) {
    const Vec2 p = t.points[tris[i]].coords, q = t.points[tris[i + 1]].coords, r = t.points[tris[i + 2]].coords;
    EXPECT_LT(MathUtils::Cross(q - p, r - p), 0.0f);
  }
}

TEST(Triangulator, TriangleOutlineGivesExactlyThatTriangle) {
  const auto pts = Points({{0, 0}, {2, 0}, {0, 1}});
  const Vec3 n(0, 0, 1);
  ConstrainedTriangulator t(pts, ClockwiseLoop(pts, n), n);
  std::vector<std::int32_t> tris = t.Triangulate();
  ASSERT_EQ(tris.size(), 3u);
  std::sort(tris.begin(), tris.end());
  EXPECT_EQ(tris, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(Triangulator, CounterClockwiseOutlineKeepsNothingInside) {
  const auto pts = Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const Vec3 n(0, 0, 1);
  const Triangulator probe(pts, n);
  // The < 0 test is the opposite of the one in ClockwiseLoop, so this outline runs
  // counter-clockwise.
  ConstrainedTriangulator t(pts, Loop(4, FrameSignedArea(probe, 4) < 0), n);
  const std::vector<std::int32_t> tris = t.Triangulate();
  // Seeds lie outside the outline; whatever is kept touches no inside triangle of the square.
  EXPECT_TRUE(tris.empty());
}

TEST(Triangulator, FewerThanThreePointsGiveNothing) {
  ConstrainedTriangulator t(Points({{0, 0}, {1, 0}}), {EdgeConstraint(0, 1)}, Vec3(0, 0, 1));
  EXPECT_TRUE(t.Triangulate().empty());
  EXPECT_EQ(t.N, 0);
  EXPECT_FLOAT_EQ(t.normalizationScaleFactor, 1.0f);
}

TEST(BinSort, BinCountsFollowTheFourthRootOfThePointCount) {
  struct Case {
    int points;
    int n;
  };
  // n is the fourth root rounded down: 100 points give 3.16, so a 3 x 3 grid with bins 0 to 8,
  // while 3 points give 1.3 and a single bin.
  for (const Case c : {Case{16, 2}, Case{3, 1}, Case{81, 3}, Case{100, 3}}) {
    std::vector<Vec2> xy;
    for (int i = 0; i < c.points; ++i) xy.push_back({static_cast<float>(i % 7), static_cast<float>(i / 7 + (i % 3))});
    Triangulator t(Points(xy), Vec3(0, 0, 1));
    // The steps are run by hand in this order. The three super-triangle points must be in the list
    // before sorting, because the size and tail checks below count on them.
    t.AddSuperTriangle();
    t.NormalizeCoordinates();
    const std::vector<TriangulationPoint> sorted = t.SortPointsIntoBins();
    int maxBin = 0;
    for (int i = 0; i < c.points; ++i) maxBin = std::max(maxBin, t.points[i].bin);
    EXPECT_LT(maxBin, c.n * c.n) << c.points;
    ASSERT_EQ(sorted.size(), static_cast<std::size_t>(c.points) + 3);
    for (int i = 1; i < c.points; ++i) EXPECT_LE(sorted[i - 1].bin, sorted[i].bin);
    // The super-triangle points stay behind, unchanged.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(sorted[c.points + k].index, c.points + k);
    if (c.n == 1) {
      for (int i = 0; i < c.points; ++i) EXPECT_EQ(sorted[i].index, i);
    }
  }
  // Bins snake through the grid: for n = 2, row 0 holds 0, 1 and row 1 holds 3, 2, so consecutive
  // numbers are neighbouring cells.
  EXPECT_EQ(BinSort::GetBinNumber(0, 1, 2), 1);
  EXPECT_EQ(BinSort::GetBinNumber(1, 0, 2), 3);  // odd rows run right to left
  EXPECT_EQ(BinSort::GetBinNumber(1, 1, 2), 2);
}

// Inside a bin the points are reordered (outline order costs hundreds of swaps per point), but
// only inside it, and the same way every time: the caps must not depend on the run.
TEST(BinSort, OrderInsideABinIsAFixedPermutationOfItsPoints) {
  std::vector<Vec2> xy;
  for (int i = 0; i < 5000; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 5000.0f;
    xy.push_back({std::cos(a), std::sin(a)});
  }
  auto sortedOnce = [&] {
    Triangulator t(Points(xy), Vec3(0, 0, 1));
    t.AddSuperTriangle();
    t.NormalizeCoordinates();
    return t.SortPointsIntoBins();
  };
  const std::vector<TriangulationPoint> a = sortedOnce(), b = sortedOnce();
  ASSERT_EQ(a.size(), b.size());
  Triangulator reference(Points(xy), Vec3(0, 0, 1));
  reference.AddSuperTriangle();
  reference.NormalizeCoordinates();
  reference.SortPointsIntoBins();  // assigns the bins
  const std::vector<TriangulationPoint> stable = BinSort::Sort(reference.points, reference.N, 8 * 8);
  bool reordered = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].index, b[i].index) << i;
    EXPECT_EQ(a[i].bin, stable[i].bin) << i;  // the same bins in the same places
    reordered |= a[i].index != stable[i].index;
  }
  EXPECT_TRUE(reordered);
  auto indices = [](const std::vector<TriangulationPoint>& v) {
    std::vector<std::int32_t> r;
    for (const TriangulationPoint& p : v) r.push_back(p.index);
    std::sort(r.begin(), r.end());
    return r;
  };
  EXPECT_EQ(indices(a), indices(stable));
}

TEST(BinSort, CoordinateOneOnAnOddRowLandsInTheLastColumn) {
  const int n = 3;
  // A normalised coordinate of 1 gives 0.99 * 3 = 2.97, hence column 2. Without the 0.99 it would
  // be column 3, and the odd-row formula would yield 2 * 3 - 3 - 1 = 2, which is a bin of row 0.
  const int column = static_cast<int>(0.99f * static_cast<float>(n) * 1.0f);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(BinSort::GetBinNumber(1, column, n), (1 + 1) * 3 - 2 - 1);
  EXPECT_EQ(BinSort::GetBinNumber(1, column, n), 3);
}

TEST(BinSort, SortIsStableAndKeepsTheTailUnchanged) {
  struct Item {
    std::int32_t bin = 0;
    int id = 0;
  };
  const std::vector<Item> in{{2, 0}, {0, 1}, {2, 2}, {1, 3}, {0, 4}, {0, 5}};
  // Only the first 4 items are sorted. Their bins 2, 0, 2, 1 give ids 1, 3, 0, 2, with 0 still
  // ahead of 2; ids 4 and 5 stay last although their bin is 0.
  const std::vector<Item> out = BinSort::Sort(in, 4, 3);
  const int expected[] = {1, 3, 0, 2, 4, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i].id, expected[i]);
}

TEST(Triangulator, ScaleFactorRestoresProjectedCoordinates) {
  const auto pts = Points({{0.5f, 0.25f}, {3, 0.25f}, {2, 4}, {-1, 2}, {1, 1}});
  const Vec3 n(0, 0, 2);  // not unit length: the frame uses the normalised normal
  // This one is never triangulated, so it keeps the projected coordinates from before
  // normalisation for comparison.
  Triangulator before(pts, n);
  Triangulator t(pts, n);
  t.Triangulate();
  float xmin = 1e30f, ymin = 1e30f;
  for (int i = 0; i < 5; ++i) xmin = std::min(xmin, before.points[i].coords.x), ymin = std::min(ymin, before.points[i].coords.y);
  for (int i = 0; i < 5; ++i) {
    // Undoes the normalisation: scale by the one factor shared by both axes, then add back the
    // minimum corner.
    const Vec2 back = t.points[i].coords * t.normalizationScaleFactor + Vec2(xmin, ymin);
    EXPECT_NEAR(back.x, before.points[i].coords.x, 1e-5f);
    EXPECT_NEAR(back.y, before.points[i].coords.y, 1e-5f);
    EXPECT_GE(t.points[i].coords.x, 0.0f);
    EXPECT_LE(t.points[i].coords.y, 1.0f);
  }
  // The stored normal keeps the length it was given; normalising it for the frame must not
  // overwrite it.
  EXPECT_EQ(t.normal.z, 2.0f);
}

TEST(Triangulator, WithoutConstraintsEveryRowAwayFromTheSuperTriangleIsReturned) {
  const auto pts = Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.4f}, {0.2f, 0.7f}});
  Triangulator t(pts, Vec3(0, 0, 1));
  const std::vector<std::int32_t> tris = t.Triangulate();
  std::size_t expected = 0;
  for (std::int32_t r = 0; r < t.triangleCount; ++r) {
    // One corner at or beyond N is enough to tie a row to the super-triangle, and skipTriangle
    // must flag exactly those rows.
    const bool super = t.T(r, Triangulator::V1) >= t.N || t.T(r, Triangulator::V2) >= t.N || t.T(r, Triangulator::V3) >= t.N;
    EXPECT_EQ(t.skipTriangle[r] != 0, super);
    if (!super) ++expected;
  }
  EXPECT_EQ(tris.size(), expected * 3);
  // Convex hull of 6 points with 4 on the hull: 2n - 2 - h = 6 triangles.
  EXPECT_EQ(expected, 6u);
  EXPECT_NEAR(Area2D(t, tris), 1.0f, 1e-5f);
}

// Empty when every neighbour link of the table is returned by the neighbour exactly once.
std::string FirstOneWayLink(const Triangulator& t) {
  for (std::int32_t r = 0; r < t.triangleCount; ++r) {
    for (std::int32_t e = Triangulator::E12; e <= Triangulator::E31; ++e) {
      const std::int32_t n = t.T(r, e);
      if (n == Triangulator::OUT_OF_BOUNDS) continue;
      int backLinks = 0;
      for (std::int32_t f = Triangulator::E12; f <= Triangulator::E31; ++f) backLinks += t.T(n, f) == r;
      if (backLinks != 1) return "row " + std::to_string(r) + " edge " + std::to_string(e);
    }
  }
  return {};
}

TEST(Triangulator, DelaunayTableKeepsNeighbourLinksSymmetric) {
  std::vector<Vec2> xy;
  for (int i = 0; i < 200; ++i) {
    const float a = static_cast<float>(i) * 2.399963f;  // golden-angle spiral
    const float r = std::sqrt(static_cast<float>(i) + 0.5f);
    xy.push_back({r * std::cos(a), r * std::sin(a)});
  }
  Triangulator t(Points(xy), Vec3(0, 0, 1));
  t.Triangulate();
  EXPECT_EQ(FirstOneWayLink(t), "");
}

// A concave outline (comb) forces constraints through Delaunay edges; the cap keeps exactly the
// polygon's area, including when the outline is given as a star of many points.
TEST(ConstrainedTriangulator, ConcaveOutlinesKeepExactlyTheirArea) {
  // Three teeth, each 1 wide and 2.5 high, stand on a 5 x 0.5 base: 2.5 + 3 * 2.5 = 10 units of
  // area.
  std::vector<Vec2> comb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 0.5f}, {3, 0.5f}, {3, 3}, {2, 3}, {2, 0.5f}, {1, 0.5f}, {1, 3}, {0, 3}};
  float combArea = 0;
  for (std::size_t i = 0; i < comb.size(); ++i) {
    const Vec2 a = comb[i], b = comb[(i + 1) % comb.size()];
    combArea += a.x * b.y - b.x * a.y;
  }
  combArea = std::fabs(combArea) * 0.5f;
  std::vector<Vec2> star;
  for (int i = 0; i < 400; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 400.0f;
    const float r = (i % 2 == 0) ? 1.0f : 0.35f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  float starArea = 0;
  for (std::size_t i = 0; i < star.size(); ++i) {
    const Vec2 a = star[i], b = star[(i + 1) % star.size()];
    starArea += a.x * b.y - b.x * a.y;
  }
  starArea = std::fabs(starArea) * 0.5f;
  struct Case {
    const std::vector<Vec2>* outline;
    float area;
  };
  for (const Case c : {Case{&comb, combArea}, Case{&star, starArea}}) {
    const auto pts = Points(*c.outline);
    // This normal looks from the opposite side to the +z tests. ClockwiseLoop probes with the same
    // normal, so the edges still run clockwise.
    const Vec3 n(0, 0, -1);
    ConstrainedTriangulator t(pts, ClockwiseLoop(pts, n), n);
    const std::vector<std::int32_t> tris = t.Triangulate();
    // A simple polygon triangulated without extra points has n - 2 triangles, so the 12-point comb
    // must give 10 and the 400-point star 398.
    EXPECT_EQ(tris.size() / 3, c.outline->size() - 2);
    EXPECT_NEAR(Area2D(t, tris), c.area, c.area * 1e-4f);
  }
}

// Star-shaped polygon with a random radius per vertex: long thin spikes that many Delaunay edges
// cross.
std::vector<Vec2> SpikyStar(std::size_t n, std::uint32_t seed) {
  std::vector<Vec2> pts;
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps, so a given seed repeats the same outline on each run. The shift
    // leaves 24 bits, and dividing by 2^24 turns them into radii from 0.5 up to 1.
    seed = seed * 1664525u + 1013904223u;
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    const float r = 0.5f + 0.5f * static_cast<float>(seed >> 8) / 16777216.0f;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

// Regression: the crossed-edge removal stopped after a pass that only swapped crossing edges
// into other crossing edges, leaving outline edges out (and the cap flooding outside).
TEST(ConstrainedTriangulator, SpikyOutlinesAreFullyEnforced) {
  for (std::size_t n : {300u, 1000u, 3000u}) {
    const std::vector<Vec2> star = SpikyStar(n, static_cast<std::uint32_t>(n));
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) area += star[i].x * star[(i + 1) % n].y - star[(i + 1) % n].x * star[i].y;
    area = std::fabs(area) * 0.5f;
    const auto pts = Points(star);
    const Vec3 normal(0, 0, 1);
    ConstrainedTriangulator t(pts, ClockwiseLoop(pts, normal), normal);
    const std::vector<std::int32_t> tris = t.Triangulate();
    // A missing outline edge would let triangles outside the star through, so both the count, 298
    // for n = 300, and the area are checked.
    EXPECT_EQ(tris.size() / 3, n - 2) << n;
    EXPECT_NEAR(Area2D(t, tris), area, area * 1e-4f) << n;
  }
}

// Regression: an outline edge can cross every row around a point beside it (the point and one
// edge of it lie inside the removed rows); the polygon either side then visits the point twice,
// and triangulating it as it stood broke the neighbour links. The 3000-point star has such edges.
TEST(ConstrainedTriangulator, OutlineEdgeCrossingAllRowsAroundAPointKeepsTheTableValid) {
  const std::vector<Vec2> star = SpikyStar(3000, 12345);
  const auto pts = Points(star);
  const Vec3 normal(0, 0, 1);
  ConstrainedTriangulator t(pts, ClockwiseLoop(pts, normal), normal);
  const std::vector<std::int32_t> tris = t.Triangulate();
  EXPECT_FALSE(t.gaveUp);
  std::vector<Vec2> coords;
  for (std::int32_t i = 0; i < t.N; ++i) coords.push_back(t.points[static_cast<std::size_t>(i)].coords);
  EXPECT_EQ(testing::CheckConstrainedDelaunay(coords, tris, {t.constraints, star.size() - 2}), "");
  EXPECT_EQ(FirstOneWayLink(t), "");
}

TEST(ConstrainedTriangulator, DegenerateAndForeignConstraintsAreSkipped) {
  const auto pts = Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const Vec3 n(0, 0, 1);
  std::vector<EdgeConstraint> c = ClockwiseLoop(pts, n);
  // The outline is already complete. The two extra edges, one of zero length and one naming index
  // 99 among 4 points, must leave the square's 6 indices as they are.
  c.emplace_back(2, 2);
  c.emplace_back(1, 99);  // not a point of this face
  ConstrainedTriangulator t(pts, c, n);
  EXPECT_EQ(t.Triangulate().size(), 6u);
}

// Collinear points on a constraint make the walk along it end without reaching its far end.
TEST(ConstrainedTriangulator, LostWalkLogsTheWarningAndKeepsGoing) {
  std::vector<std::string> lines;
  SetLogHandler([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) lines.emplace_back(text);
  });
  // Constraint (2, 1) runs from (0, 0) to (3, 0) straight through points 5 and 0.
  const auto pts = Points({{2, 0}, {3, 0}, {0, 0}, {1, 4}, {4, 2}, {1, 0}});
  ConstrainedTriangulator t(pts, {EdgeConstraint(2, 4), EdgeConstraint(2, 1)}, Vec3(0, 0, 1));
  const std::vector<std::int32_t> tris = t.Triangulate();
  // Even after a lost walk the result may name only the six input points.
  for (std::int32_t i : tris) EXPECT_LT(i, 6);
  // Must come before the assertions: the handler captures lines by reference, and a failed ASSERT
  // returns from the test at once.
  SetLogHandler({});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Failed to find final triangle, exiting early.");
}

}  // namespace
}  // namespace rubble::fracture
