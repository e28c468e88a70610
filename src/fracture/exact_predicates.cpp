/*
 * Finds the signs of the orientation and in-circle determinants of 2D float points in integer
 * arithmetic, so that near-zero results do not turn on rounding in the products. Coordinates are
 * scaled to 64-bit grid integers, subtracted and multiplied in 128 bits, which is enough for the
 * orientation test. The in-circle test multiplies two such results, so its terms go through a
 * small 256-bit multiply, add and compare. When a point falls outside the grid's range, both tests
 * use the same formula in doubles.
 */
#include "fracture/exact_predicates.h"

#include <array>
#include <cstdint>

namespace rubble::fracture::ExactPredicates {
namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Every single-precision value in (-128, 128) of magnitude 0 or at least 2^-30 is a multiple of
// 2^-53 below 2^60 in magnitude: an exact 64-bit integer on that grid, and differences of two
// fit too.
constexpr int kGridExponent = 53;

// Both comparisons fail for NaN and infinity, so those take the double-precision path too.
bool Representable(Vec2 p) { return std::fabs(p.x) < 128.0f && std::fabs(p.y) < 128.0f; }

// Scaling by a power of two is exact in double; the cast then drops what lies below 2^-53. For
// example, 0.5 becomes 2^52.
std::int64_t Grid(float v) { return static_cast<std::int64_t>(std::ldexp(static_cast<double>(v), kGridExponent)); }

struct GridPoint {
  std::int64_t x, y;
};
GridPoint Grid(Vec2 p) { return {Grid(p.x), Grid(p.y)}; }

// 256-bit unsigned magnitude, four 64-bit limbs from the lowest.
using UInt256 = std::array<std::uint64_t, 4>;

UInt256 Multiply(UInt128 a, UInt128 b) {
  const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  const UInt128 p00 = static_cast<UInt128>(a0) * b0, p01 = static_cast<UInt128>(a0) * b1;
  const UInt128 p10 = static_cast<UInt128>(a1) * b0, p11 = static_cast<UInt128>(a1) * b1;
  UInt256 r{};
  r[0] = static_cast<std::uint64_t>(p00);
  // p01 and p10 weigh 2^64, so their low halves belong to this limb; the sum of three 64-bit
  // values fits in 128 bits and its upper half carries into high.
  UInt128 mid = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
  r[1] = static_cast<std::uint64_t>(mid);
  UInt128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<std::uint64_t>(p11);
  r[2] = static_cast<std::uint64_t>(high);
  r[3] = static_cast<std::uint64_t>((high >> 64) + (p11 >> 64));
  return r;
}

// A carry out of the top limb is dropped, so callers must keep the sum below 2^256.
void Add(UInt256& sum, const UInt256& v) {
  UInt128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    const UInt128 s = static_cast<UInt128>(sum[i]) + v[i] + carry;
    sum[i] = static_cast<std::uint64_t>(s);
    carry = s >> 64;
  }
}

int Compare(const UInt256& a, const UInt256& b) {
  for (int i = 3; i >= 0; --i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

UInt128 Magnitude(Int128 v) { return v < 0 ? static_cast<UInt128>(-v) : static_cast<UInt128>(v); }

}  // namespace

int OrientExact(Vec2 a, Vec2 b, Vec2 c) {
  if (!Representable(a) || !Representable(b) || !Representable(c)) {
    // Outside the grid (or not a number): the double-precision sign is the best there is.
    const double det = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                       (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    return det > 0 ? 1 : (det < 0 ? -1 : 0);
  }
  const GridPoint ga = Grid(a), gb = Grid(b), gc = Grid(c);
  // Differences stay below 2^61 and the determinant below 2^123. Corners (0,0), (1,0), (0,1) give
  // a positive value: counter-clockwise with y up is 1.
  const Int128 det = static_cast<Int128>(gb.x - ga.x) * (gc.y - ga.y) - static_cast<Int128>(gb.y - ga.y) * (gc.x - ga.x);
  return det > 0 ? 1 : (det < 0 ? -1 : 0);
}

// For counter-clockwise a, b, c the result is 1 with d inside their circle, -1 outside and 0 on
// it; clockwise corners swap the signs.
int InCircleExact(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  if (!Representable(a) || !Representable(b) || !Representable(c) || !Representable(d)) {
    const double adx = static_cast<double>(a.x) - d.x, ady = static_cast<double>(a.y) - d.y;
    const double bdx = static_cast<double>(b.x) - d.x, bdy = static_cast<double>(b.y) - d.y;
    const double cdx = static_cast<double>(c.x) - d.x, cdy = static_cast<double>(c.y) - d.y;
    const double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                       (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                       (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return det > 0 ? 1 : (det < 0 ? -1 : 0);
  }
  const GridPoint ga = Grid(a), gb = Grid(b), gc = Grid(c), gd = Grid(d);
  const std::int64_t adx = ga.x - gd.x, ady = ga.y - gd.y;
  const std::int64_t bdx = gb.x - gd.x, bdy = gb.y - gd.y;
  const std::int64_t cdx = gc.x - gd.x, cdy = gc.y - gd.y;
  auto lift = [](std::int64_t x, std::int64_t y) {
    return static_cast<UInt128>(static_cast<Int128>(x) * x) + static_cast<UInt128>(static_cast<Int128>(y) * y);
  };
  auto cross = [](std::int64_t ux, std::int64_t uy, std::int64_t vx, std::int64_t vy) {
    return static_cast<Int128>(ux) * vy - static_cast<Int128>(uy) * vx;
  };
  const UInt128 lifts[3] = {lift(adx, ady), lift(bdx, bdy), lift(cdx, cdy)};
  const Int128 minors[3] = {cross(bdx, bdy, cdx, cdy), cross(cdx, cdy, adx, ady), cross(adx, ady, bdx, bdy)};
  // Each term is below 2^246: positive and negative terms summed apart cannot overflow.
  UInt256 positive{}, negative{};
  for (int k = 0; k < 3; ++k) {
    if (minors[k] == 0 || lifts[k] == 0) continue;
    Add(minors[k] > 0 ? positive : negative, Multiply(lifts[k], Magnitude(minors[k])));
  }
  // With a (1,0), b (0,1), c (-1,0), d (0,-1), in unscaled units, lifts 2, 4, 2 and minors 2, -2,
  // 2 compare 8 with 8: on the circle, 0.
  return Compare(positive, negative);
}

}  // namespace rubble::fracture::ExactPredicates
