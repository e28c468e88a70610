// The closure check that decides whether a cap is trusted, and the robust cap built otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fracture/robust_cap.h"

namespace rubble::fracture {
namespace {

constexpr Vec3 kUp(0, 0, 1);

std::vector<EdgeConstraint> Loop(std::initializer_list<std::int32_t> ids) {
  std::vector<EdgeConstraint> out;
  const std::vector<std::int32_t> v(ids);
  for (std::size_t i = 0; i < v.size(); ++i) out.emplace_back(v[i], v[(i + 1) % v.size()]);
  return out;
}

double SignedArea(const std::vector<Vec3>& p, const std::vector<std::int32_t>& tris) {
  double a = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec3 x = p[static_cast<std::size_t>(tris[i])], y = p[static_cast<std::size_t>(tris[i + 1])],
               z = p[static_cast<std::size_t>(tris[i + 2])];
    a += 0.5 * ((double{y.x} - x.x) * (double{z.y} - x.y) - (double{y.y} - x.y) * (double{z.x} - x.x));
  }
  return a;
}

TEST(CapClosesOutline, AcceptsOnlyCapsWhoseBoundaryIsTheOutline) {
  const std::vector<Vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0}};
  const std::vector<EdgeConstraint> outline = Loop({0, 1, 2, 3});
  struct Case {
    const char* name;
    std::vector<std::int32_t> triangles;
    bool closes;
  };
  const Case cases[] = {
      {"two triangles", {0, 1, 2, 0, 2, 3}, true},
      {"fan around an inner point", {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}, true},
      {"one triangle missing", {0, 1, 2}, false},
      {"wound the other way", {0, 2, 1, 0, 3, 2}, false},
      {"a repeated corner", {0, 1, 2, 0, 2, 3, 1, 1, 2}, false},
      // Boundary right, but two triangles lie over each other and a third cancels one of them.
      {"folded", {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 1}, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CapClosesOutline(square, outline, c.triangles, kUp), c.closes) << c.name;
  }
}

struct RobustCase {
  std::string name;
  std::vector<Vec3> raw;
  std::vector<EdgeConstraint> outline;
  double area;  ///< expected signed area about +z
};

std::vector<RobustCase> RobustCases() {
  std::vector<RobustCase> cases;
  // An outline edge that runs through another outline point (a T-junction).
  cases.push_back({"t junction", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}},
                   {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {5, 3}, {3, 5}}, 2.0});
  // A square with a square hole (the hole runs the other way).
  {
    RobustCase c{"hole", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}}, {}, 12.0};
    for (const auto& e : Loop({0, 1, 2, 3})) c.outline.push_back(e);
    for (const auto& e : Loop({4, 5, 6, 7})) c.outline.push_back(e);
    cases.push_back(c);
  }
  // Raw points a float step apart, as two edges through one mesh corner give them.
  cases.push_back({"near duplicates",
                   {{100, 0, 0}, {101, 0, 0}, {101, 0, 0}, {101, 1, 0}, {101, 1, 0}, {std::nextafter(100.0f, 200.0f), 1, 0}},
                   {{0, 1}, {2, 3}, {4, 5}, {5, 0}}, 1.0});
  // An L (concave), and the same wound the other way (an inside-out shell: the cap is inside out).
  {
    RobustCase c{"concave", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, Loop({0, 1, 2, 3, 4, 5}), 3.0};
    cases.push_back(c);
    RobustCase r{"inside out", c.raw, Loop({5, 4, 3, 2, 1, 0}), -3.0};
    cases.push_back(r);
  }
  // A zero-length edge and an edge cancelled by its reverse do not change the cap.
  cases.push_back({"zero length and cancelled edges", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                   {{0, 1}, {1, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {2, 0}}, 1.0});
  // A sliver loop whose middle point lies within the weld of its closing edge, beside a square: a
  // grazing cut leaves such loops where it runs along a face. Splitting the closing edge at the
  // point would cancel the whole loop, and the walls along it would end on no cap edge.
  {
    RobustCase c{"sliver within the weld of an edge",
                 {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2.5f, -5e-6f, 0}, {3, 0, 0}},
                 Loop({0, 1, 2, 3}), 1.0 + 2.5e-6};
    for (const auto& e : Loop({4, 5, 6})) c.outline.push_back(e);
    cases.push_back(c);
  }
  return cases;
}

TEST(RobustCap, ClosesTheOutlineWithTheOutlinesArea) {
  for (const RobustCase& c : RobustCases()) {
    const RobustCap cap = BuildRobustCap(c.raw, c.outline, kUp);
    std::vector<EdgeConstraint> welded;
    for (const EdgeConstraint& e : c.outline) {
      welded.emplace_back(cap.rawToPoint[static_cast<std::size_t>(e.v1)], cap.rawToPoint[static_cast<std::size_t>(e.v2)]);
    }
    EXPECT_NEAR(SignedArea(cap.positions, cap.triangles), c.area, 1e-5) << c.name;
    for (std::size_t i = 0; i + 2 < cap.triangles.size(); i += 3) {
      EXPECT_TRUE(cap.triangles[i] != cap.triangles[i + 1] && cap.triangles[i + 1] != cap.triangles[i + 2] &&
                  cap.triangles[i] != cap.triangles[i + 2])
          << c.name;
    }
    // The boundary is the outline as given, even where an edge was split at a point on it (the
    // T-junction gets a flat triangle over the split): the walls end on the unsplit edge.
    if (c.area > 0) {
      EXPECT_TRUE(CapClosesOutline(cap.positions, welded, cap.triangles, kUp)) << c.name;
    }
  }
}

TEST(RobustCap, NearDuplicatesWeldIntoOnePoint) {
  const std::vector<Vec3> raw{{100, 0, 0}, {std::nextafter(100.0f, 200.0f), 0, 0}, {101, 0, 0}};
  const RobustCap cap = BuildRobustCap(raw, {}, kUp);
  EXPECT_EQ(cap.positions.size(), 2u);
  EXPECT_EQ(cap.rawToPoint[0], cap.rawToPoint[1]);
}

// A long straight outline through many points (what the cut of a fan-capped disc looks like) stays
// quick: splitting and clipping are bounded by budgets linear in the points.
TEST(RobustCap, LongCollinearRunsGiveACapOfTheRightArea) {
  std::vector<Vec3> raw;
  std::vector<EdgeConstraint> outline;
  const int n = 20000;
  for (int i = 0; i <= n; ++i) raw.emplace_back(static_cast<float>(i) / n, 0.0f, 0.0f);
  raw.emplace_back(1.0f, 1e-3f, 0.0f);
  raw.emplace_back(0.0f, 1e-3f, 0.0f);
  for (int i = 0; i < n; ++i) outline.emplace_back(i, i + 1);
  outline.emplace_back(n, n + 1), outline.emplace_back(n + 1, n + 2), outline.emplace_back(n + 2, 0);
  const RobustCap cap = BuildRobustCap(raw, outline, kUp);
  EXPECT_NEAR(SignedArea(cap.positions, cap.triangles), 1e-3, 1e-9);
}

// A soup with NaN vertices, cut by a plane (the slice fuzzer's find), gave NaN cut points whose
// weld cell was a NaN cast to an integer. Such points now keep their own places and get no cap;
// finite points far out still weld and cap without overflow.
TEST(RobustCap, NanOrInfiniteCutPointsStayUnweldedAndUncapped) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  const Vec3 bad[] = {{nan, 1, 0}, {1, -inf, 0}, {inf, inf, inf}};
  for (const Vec3 b : bad) {
    std::vector<Vec3> raw{{0, 0, 0}, {1, 0, 0}, b, {0, 1, 0}};
    const RobustCap cap = BuildRobustCap(raw, Loop({0, 1, 2, 3}), kUp);
    ASSERT_EQ(cap.rawToPoint.size(), raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) EXPECT_EQ(cap.rawToPoint[i], static_cast<std::int32_t>(i));
    EXPECT_EQ(cap.positions.size(), raw.size());
    EXPECT_EQ(cap.planeCoords.size(), raw.size());
    EXPECT_TRUE(cap.triangles.empty());
  }
  const std::vector<Vec3> far{{-3e38f, -3e38f, 0}, {3e38f, -3e38f, 0}, {3e38f, 3e38f, 0}, {-3e38f, 3e38f, 0}};
  const RobustCap cap = BuildRobustCap(far, Loop({0, 1, 2, 3}), kUp);
  EXPECT_EQ(cap.triangles.size(), 6u);
  for (const Vec2 c : cap.planeCoords) EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
}

}  // namespace
}  // namespace rubble::fracture
