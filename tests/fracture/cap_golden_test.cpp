// Recorded outputs of the cap triangulation. The triangulator is tuned for speed from time to
// time; where the constrained Delaunay triangulation is unique (points in general position) every
// such change must leave its triangles as they were, in whatever row order; elsewhere the result
// must still be a valid constrained Delaunay triangulation. The fracture cases hash whole
// fragments, so they also pin the row order the caps come out in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fracture/cap_outline.h"
#include "fracture/cdt_checks.h"
#include "fracture/constrained_triangulator.h"
#include "fracture/fragmenter.h"
#include "fracture/random_source.h"
#include "fracture/robust_cap.h"
#include "fracture/test_meshes.h"
#include "fracture/test_outlines.h"

namespace rubble::fracture {
namespace {

// FNV-1a over 32-bit words.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void Add(std::uint32_t w) {
    for (int k = 0; k < 4; ++k) {
      h ^= (w >> (8 * k)) & 0xFFu;
      h *= 1099511628211ull;
    }
  }
  void Add(float f) {
    std::uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    Add(w);
  }
};

// The same triangles in any row order and any rotation of their corners hash the same.
std::uint64_t HashTriangleSet(const std::vector<std::int32_t>& tris) {
  std::vector<std::array<std::int32_t, 3>> set;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    std::array<std::int32_t, 3> t{tris[i], tris[i + 1], tris[i + 2]};
    while (t[0] > t[1] || t[0] > t[2]) t = {t[1], t[2], t[0]};
    set.push_back(t);
  }
  std::sort(set.begin(), set.end());
  Hash h;
  h.Add(static_cast<std::uint32_t>(set.size()));
  for (const auto& t : set) {
    for (std::int32_t i : t) h.Add(static_cast<std::uint32_t>(i));
  }
  return h.h;
}

using testing::AddLoop;
using Outline = testing::CapOutline;
constexpr Vec3 kNormal = testing::kCapNormal;

Outline Star(std::size_t n, std::uint32_t state) {
  Outline o;
  AddLoop(o, test::StarLoop(n, state), true);
  return o;
}

Outline FivePointStar(std::size_t n) {
  Outline o;
  AddLoop(o, test::FivePointStarLoop(n), true);
  return o;
}

// A disc with a 4 x 4 grid of round holes; half the points on the outer circle.
Outline CircleWithHoles(std::size_t n) {
  Outline o;
  test::CircleWithHolesLoops(n, [&](const std::vector<Vec2>& loop, bool outer) { AddLoop(o, loop, outer); });
  return o;
}

// Random simple polygon: sorted random angles, random radii; optionally points snapped to a
// grid of snap cells per unit, which gives collinear and nearly coincident runs.
Outline RandomPolygon(std::size_t n, std::uint32_t state, double snap) {
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  };
  std::vector<double> angles(n);
  double t = 0;
  for (double& a : angles) a = (t += 0.2 + next());
  Outline o;
  std::vector<Vec2> loop;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 2.0 * 3.14159265358979 * angles[i] / (t + 0.2);
    const double r = 0.2 + 0.8 * next();
    double x = r * std::cos(a), y = r * std::sin(a);
    if (snap > 0) x = std::round(x * snap) / snap, y = std::round(y * snap) / snap;
    loop.push_back({static_cast<float>(x), static_cast<float>(y)});
  }
  AddLoop(o, loop, true);
  return o;
}

// Unconstrained random points (uniform, then on a grid with repeats).
Outline RandomCloud(std::size_t n, std::uint32_t state, bool grid) {
  Outline o;
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    float x = static_cast<float>(state >> 8) / 16777216.0f;
    state = state * 1664525u + 1013904223u;
    float y = static_cast<float>(state >> 8) / 16777216.0f;
    if (grid) x = std::floor(x * 20) / 20, y = std::floor(y * 20) / 20;
    o.points.emplace_back(Vec3(x * 3 - 1, y * 2 + 5, 0));
  }
  return o;
}

struct CapCase {
  const char* name;
  Outline (*make)();
  /// Points in general position: the constrained Delaunay triangulation is unique, so every
  /// insertion order must give these triangles. Otherwise (cocircular runs, grids) any valid
  /// constrained Delaunay triangulation is right and the case is checked for that instead.
  bool unique;
  /// The outline is a simple polygon of distinct points. Snapping to a grid can make it touch
  /// itself or repeat points; no triangulation then fills it exactly, and what comes out must
  /// be refused by the cap check (the slicer then builds the robust cap).
  bool simple;
  std::uint64_t hash;       ///< triangle set with the outline enforced
  std::uint64_t plainHash;  ///< triangle set of the Delaunay triangulation of the same points
};

// Recorded from the triangulator as it stood before its speed work (single-precision signs,
// outline order inside the bins); the cases marked unique must keep these triangles.
const CapCase kCapCases[] = {
    {"star_1e3", [] { return Star(1000, 12345); }, true, true, 0xcced745402cdaf19ull, 0x659c9a8a633d9f97ull},
    {"star_1e4", [] { return Star(10000, 12345); }, true, true, 0x7fe8b718367a3fd6ull, 0x77397eca0ac80560ull},
    {"star_3e3_other_radii", [] { return Star(3000, 99); }, true, true, 0xf1d04e26d45cbb97ull, 0xc246dbc1586fbafaull},
    {"holes_1e3", [] { return CircleWithHoles(1000); }, false, true, 0, 0},
    {"holes_1e4", [] { return CircleWithHoles(10000); }, false, true, 0, 0},
    {"five_point_star_2e3", [] { return FivePointStar(2000); }, true, true, 0x740d3fc4cbd70c3dull, 0xbfa714c404d62c59ull},
    {"random_polygon_50", [] { return RandomPolygon(50, 1, 0); }, true, true, 0x926fb50aec2e9475ull, 0x30b519ed78e73d79ull},
    {"random_polygon_500", [] { return RandomPolygon(500, 2, 0); }, true, true, 0xc5bd68e010adf9d2ull, 0xa0aa7b8405f321c0ull},
    {"random_polygon_5000", [] { return RandomPolygon(5000, 3, 0); }, true, true, 0xb15fed988defaf33ull, 0xbbf78fa70957d6aull},
    {"snapped_polygon_300", [] { return RandomPolygon(300, 4, 64); }, false, false, 0, 0},
    {"snapped_polygon_1000", [] { return RandomPolygon(1000, 5, 256); }, true, false, 0x319fd98a488a5a5eull, 0x70daaf746aa4b625ull},
    {"cloud_2000", [] { return RandomCloud(2000, 6, false); }, true, true, 0xcedb554e098418baull, 0xcedb554e098418baull},
    {"grid_cloud_1500", [] { return RandomCloud(1500, 7, true); }, false, true, 0, 0},
};

std::vector<Vec2> Coords(const Triangulator& t) {
  std::vector<Vec2> c;
  for (std::int32_t i = 0; i < t.N; ++i) c.push_back(t.points[static_cast<std::size_t>(i)].coords);
  return c;
}

TEST(CapGolden, TrianglesMatchTheRecordedOutput) {
  for (const CapCase& c : kCapCases) {
    const Outline o = c.make();
    ConstrainedTriangulator t(o.points, o.constraints, kNormal);
    const std::vector<std::int32_t> tris = t.Triangulate();
    if (c.unique) {
      const std::uint64_t h = HashTriangleSet(tris);
      EXPECT_EQ(h, c.hash) << c.name << ": 0x" << std::hex << h;
    }
    const testing::CdtExpectations expected{o.constraints,
                                            o.constraints.empty() ? 0 : o.points.size() - 2 + 2 * o.holes};
    const std::string fault = testing::CheckConstrainedDelaunay(Coords(t), tris, expected);
    if (c.simple) {
      EXPECT_EQ(fault, "") << c.name;
    } else if (!fault.empty()) {
      std::vector<Vec3> positions;
      for (const MeshVertex& v : o.points) positions.push_back(v.position);
      EXPECT_FALSE(CapClosesOutline(positions, o.constraints, tris, kNormal)) << c.name << ": " << fault;
    }
  }
}

// Without outline edges the base class and the derived one give the same rows.
TEST(CapGolden, PlainDelaunayMatchesTheRecordedOutput) {
  for (const CapCase& c : kCapCases) {
    const Outline o = c.make();
    Triangulator plain(o.points, kNormal);
    ConstrainedTriangulator unconstrained(o.points, {}, kNormal);
    const std::vector<std::int32_t> a = plain.Triangulate();
    EXPECT_EQ(a, unconstrained.Triangulate()) << c.name;
    if (c.unique) {
      EXPECT_EQ(HashTriangleSet(a), c.plainHash) << c.name << ": 0x" << std::hex << HashTriangleSet(a);
    }
    EXPECT_EQ(testing::CheckConstrainedDelaunay(Coords(plain), a, {}), "") << c.name;
  }
}

std::uint64_t HashFragments(const std::vector<MeshData>& meshes) {
  Hash h;
  h.Add(static_cast<std::uint32_t>(meshes.size()));
  for (const MeshData& m : meshes) {
    h.Add(static_cast<std::uint32_t>(m.positions.size()));
    for (Vec3 p : m.positions) h.Add(p.x), h.Add(p.y), h.Add(p.z);
    for (Vec2 uv : m.uvs) h.Add(uv.x), h.Add(uv.y);
    for (const auto& sub : m.submeshes) {
      h.Add(static_cast<std::uint32_t>(sub.size()));
      for (std::uint32_t i : sub) h.Add(i);
    }
  }
  return h.h;
}

struct FractureCase {
  const char* name;
  MeshData (*make)();
  int pieces;
  std::uint32_t seed;
  std::uint64_t hash;
};

const FractureCase kFractureCases[] = {
    {"box", [] { return testing::Box({-1, -1, -1}, {1, 2, 3}); }, 20, 1, 0x72d36bcf576ab116ull},
    {"l_prism", [] { return testing::Prism(testing::LOutline(), 0, 1); }, 15, 2, 0xbb07c43bb99c9d72ull},
    {"star_prism", [] { return testing::Prism(testing::StarOutline(), -1, 1); }, 25, 3, 0x51c1f6be439ab967ull},
    {"sphere", [] { return testing::UvSphere(1.0f, 100, 51); }, 40, 4, 0xcc06473708214664ull},
    {"torus", [] { return testing::Torus(1.0f, 0.3f, 48, 24); }, 30, 5, 0xdd586bb79dae3a87ull},
    {"city_block", [] { return testing::CityBlock(); }, 30, 6, 0x7c65a97a201b8ef1ull},
};

// Whole fractures of the test meshes: every cap of every cut feeds these hashes. (Recorded again
// when vertices within the weld distance of a plane came to lie in it, each crossed edge got one
// cut point shared by its two triangles, and crossed caps came to be triangulated anew; and with
// the points of each bin inserted in rounds; and when a crossed cap came to be triangulated anew
// only along the strip the plane crossed.)
TEST(CapGolden, FracturedTestMeshesMatchTheRecordedOutput) {
  for (const FractureCase& c : kFractureCases) {
    FractureOptions options;
    options.fragmentCount = c.pieces;
    SeededRandom random(c.seed);
    const std::uint64_t h = HashFragments(Fragmenter::Fracture(c.make(), options, random));
    EXPECT_EQ(h, c.hash) << c.name << ": 0x" << std::hex << h;
  }
}

}  // namespace
}  // namespace rubble::fracture
