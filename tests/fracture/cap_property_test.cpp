// Cap triangulations of outlines from a thousand to a million points: circles (every point
// cocircular), stars, discs with holes and smooth spline outlines with holes, exact and (but
// for the stars, whose thin spikes jitter would fold) with their points jittered. Every result is checked against its outline (every edge present, no
// other boundary, the area, n - 2 + 2h triangles) and for the constrained Delaunay condition, and
// the slicer's cap check must accept it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fracture/cap_outline.h"
#include "fracture/cdt_checks.h"
#include "fracture/constrained_triangulator.h"
#include "fracture/robust_cap.h"
#include "fracture/test_outlines.h"

namespace rubble::fracture {
namespace {

enum class Shape { Circle, Star, Holes, Curve };
enum class Points { Exact, Jittered };

struct CapCase {
  Shape shape;
  std::size_t n;
  Points points;
};

std::string Name(const CapCase& c) {
  const char* shapes[] = {"circle", "star", "holes", "curve"};
  return std::string(shapes[static_cast<int>(c.shape)]) + "_" + std::to_string(c.n) +
         (c.points == Points::Jittered ? "_jittered" : "");
}

testing::CapOutline Make(const CapCase& c) {
  testing::CapOutline o;
  std::uint32_t seed = static_cast<std::uint32_t>(c.n);
  // A quarter of the spacing along the loop: the loops stay simple.
  auto add = [&](std::vector<Vec2> loop, bool outer) {
    if (c.points == Points::Jittered) {
      double length = 0;
      for (std::size_t i = 0; i < loop.size(); ++i) length += (loop[(i + 1) % loop.size()] - loop[i]).Length();
      loop = test::Jittered(std::move(loop), 0.25 * length / static_cast<double>(loop.size()), ++seed);
    }
    testing::AddLoop(o, loop, outer);
  };
  switch (c.shape) {
    case Shape::Circle: add(test::CircleLoop(0, 0, 1, c.n), true); break;
    case Shape::Star: add(test::StarLoop(c.n), true); break;
    case Shape::Holes: test::CircleWithHolesLoops(c.n, add); break;
    case Shape::Curve: test::CurveWithHolesLoops(c.n, add); break;
  }
  return o;
}

void CheckCap(const CapCase& c) {
  const testing::CapOutline o = Make(c);
  ConstrainedTriangulator t(o.points, o.constraints, testing::kCapNormal);
  const std::vector<std::int32_t> tris = t.Triangulate();
  EXPECT_FALSE(t.gaveUp) << Name(c);
  std::vector<Vec2> coords;
  for (std::int32_t i = 0; i < t.N; ++i) coords.push_back(t.points[static_cast<std::size_t>(i)].coords);
  const testing::CdtExpectations expected{o.constraints, o.points.size() - 2 + 2 * o.holes};
  EXPECT_EQ(testing::CheckConstrainedDelaunay(coords, tris, expected), "") << Name(c);
  std::vector<Vec3> positions;
  for (const MeshVertex& v : o.points) positions.push_back(v.position);
  EXPECT_TRUE(CapClosesOutline(positions, o.constraints, tris, testing::kCapNormal)) << Name(c);
}

TEST(CapProperties, OutlinesUpToAHundredThousandPoints) {
  for (Shape shape : {Shape::Circle, Shape::Star, Shape::Holes, Shape::Curve}) {
    for (std::size_t n : {1000u, 10000u, 100000u}) {
      CheckCap({shape, n, Points::Exact});
      if (shape != Shape::Star) CheckCap({shape, n, Points::Jittered});
    }
  }
}

// Regression: at 3.2e5 points neighbours on the circles lie closer than the single-precision
// signs can tell apart; the disc with holes and the circle came out wrong in every insertion
// order.
TEST(CapProperties, CirclesOfThreeHundredThousandPoints) {
  for (Shape shape : {Shape::Circle, Shape::Holes}) {
    for (Points points : {Points::Exact, Points::Jittered}) CheckCap({shape, 320000, points});
  }
}

TEST(CapProperties, OutlinesOfAMillionPoints) {
  CheckCap({Shape::Curve, 1000000, Points::Exact});
  CheckCap({Shape::Holes, 1000000, Points::Jittered});
}

// A cap that spreads past its outline (an outline edge left out lets the kept region flood into
// a hole, as a cap of twice the triangles once did) must be refused by the slicer's cap check,
// which then builds the robust cap instead.
TEST(CapProperties, CapCheckRefusesACapFloodedIntoAHole) {
  const testing::CapOutline o = Make({Shape::Curve, 100000, Points::Exact});
  std::vector<EdgeConstraint> outerOnly(o.constraints.begin(), o.constraints.begin() + 50000);
  ConstrainedTriangulator t(o.points, outerOnly, testing::kCapNormal);
  const std::vector<std::int32_t> tris = t.Triangulate();
  ASSERT_GT(tris.size() / 3, o.points.size() - 2 + 2 * o.holes);
  std::vector<Vec3> positions;
  for (const MeshVertex& v : o.points) positions.push_back(v.position);
  EXPECT_TRUE(CapClosesOutline(positions, outerOnly, tris, testing::kCapNormal));
  EXPECT_FALSE(CapClosesOutline(positions, o.constraints, tris, testing::kCapNormal));
}

}  // namespace
}  // namespace rubble::fracture
