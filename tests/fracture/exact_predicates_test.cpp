// The exact signs against an independent evaluation in quadruple precision, which is exact for
// single-precision input of this range (differences, squares and the degree-four terms of the
// in-circle determinant all fit its 113 bits).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "fracture/exact_predicates.h"

namespace rubble::fracture {
namespace {

__extension__ typedef __float128 Quad;

int Sign(Quad v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int QuadOrient(Vec2 a, Vec2 b, Vec2 c) {
  return Sign((Quad(b.x) - a.x) * (Quad(c.y) - a.y) - (Quad(b.y) - a.y) * (Quad(c.x) - a.x));
}

int QuadInCircle(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const Quad adx = Quad(a.x) - d.x, ady = Quad(a.y) - d.y, bdx = Quad(b.x) - d.x, bdy = Quad(b.y) - d.y;
  const Quad cdx = Quad(c.x) - d.x, cdy = Quad(c.y) - d.y;
  return Sign((adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
              (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady));
}

int DoubleInCircle(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const double adx = double(a.x) - d.x, ady = double(a.y) - d.y, bdx = double(b.x) - d.x, bdy = double(b.y) - d.y;
  const double cdx = double(c.x) - d.x, cdy = double(c.y) - d.y;
  const double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                     (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) + (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
  return det > 0 ? 1 : (det < 0 ? -1 : 0);
}

// Four points of an isosceles trapezoid (symmetric about x = 0.5, so exactly on one circle) with
// one coordinate nudged by up to two units in the last place: signs of determinants far below
// the rounding of a double-precision evaluation, as dense cap outlines give them.
TEST(ExactPredicates, NearlyCocircularPointsGetTheExactSign) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> offset(1, 1 << 22), nudge(-2, 2);
  std::uniform_real_distribution<float> height(0.2f, 0.5f), gap(0.0f, 0.3f);
  int doubleWrong = 0, zeros = 0;
  for (int k = 0; k < 20000; ++k) {
    // Half-widths on the grid of 2^-24, so 0.5 +- x is exact.
    const float x1 = std::ldexp(static_cast<float>(offset(rng)), -24), x2 = std::ldexp(static_cast<float>(offset(rng)), -24);
    const float y1 = height(rng), y2 = y1 + gap(rng);
    Vec2 p[4] = {{0.5f - x1, y1}, {0.5f + x1, y1}, {0.5f + x2, y2}, {0.5f - x2, y2}};
    float& moved = p[k % 4].y;
    for (int n = nudge(rng); n != 0; n += n > 0 ? -1 : 1) moved = std::nextafter(moved, n > 0 ? 2.0f : -2.0f);
    const int expected = QuadInCircle(p[0], p[1], p[2], p[3]);
    ASSERT_EQ(ExactPredicates::InCircle(p[0], p[1], p[2], p[3]), expected) << k;
    ASSERT_EQ(ExactPredicates::Orient(p[0], p[2], p[3]), QuadOrient(p[0], p[2], p[3])) << k;
    doubleWrong += DoubleInCircle(p[0], p[1], p[2], p[3]) != expected;
    zeros += expected == 0;
  }
  // The cases reach past what double precision decides, exactly cocircular ones included.
  EXPECT_GT(doubleWrong, 0);
  EXPECT_GT(zeros, 0);
}

TEST(ExactPredicates, DegenerateConfigurationsGiveZero) {
  // Points of a circle of radius 5/8 with exact coordinates, and collinear points.
  const Vec2 a(0.375f, 0.5f), b(0.625f, 0.0f), c(0.0f, 0.625f), d(-0.5f, -0.375f);
  EXPECT_EQ(ExactPredicates::InCircle(a, b, c, d), 0);
  EXPECT_EQ(ExactPredicates::Orient(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), Vec2(0.4f, 0.4f)), 0);
  EXPECT_EQ(ExactPredicates::Orient(Vec2(0.25f, 0.5f), Vec2(0.25f, 0.5f), Vec2(0.75f, 0.125f)), 0);
  // One unit in the last place off the circle, in and out.
  const Vec2 in(std::nextafter(-0.5f, 0.0f), -0.375f), out(std::nextafter(-0.5f, -1.0f), -0.375f);
  const int turn = ExactPredicates::Orient(a, b, c);
  EXPECT_EQ(ExactPredicates::InCircle(a, b, c, in) * turn, 1);
  EXPECT_EQ(ExactPredicates::InCircle(a, b, c, out) * turn, -1);
  EXPECT_TRUE(ExactPredicates::SwapTest(a, b, c, in) || ExactPredicates::Orient(a, b, c) == 0);
  EXPECT_FALSE(ExactPredicates::SwapTest(a, b, c, out));
}

}  // namespace
}  // namespace rubble::fracture
