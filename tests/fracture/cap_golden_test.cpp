// Recorded outputs of the cap triangulation. The triangulator is tuned for speed from time to
// time; every such change must leave its triangles exactly as they were (same rows, same order,
// same indices), since the caps, their texture coordinates and the fragments built from them all
// follow from that list. Each case hashes the full output; a changed hash means changed triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fracture/constrained_triangulator.h"
#include "fracture/fragmenter.h"
#include "fracture/random_source.h"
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

std::uint64_t HashTriangles(const std::vector<std::int32_t>& tris) {
  Hash h;
  h.Add(static_cast<std::uint32_t>(tris.size()));
  for (std::int32_t i : tris) h.Add(static_cast<std::uint32_t>(i));
  return h.h;
}

struct Outline {
  std::vector<MeshVertex> points;
  std::vector<EdgeConstraint> constraints;
};

constexpr Vec3 kNormal(0, 0, 1);

// Appends a closed loop, wound clockwise in the triangulator's frame when outer, else
// counter-clockwise. The frame follows points 0 and 1, so the first loop must have two points.
void AddLoop(Outline& o, const std::vector<Vec2>& loop, bool outer) {
  const std::int32_t base = static_cast<std::int32_t>(o.points.size());
  for (Vec2 p : loop) o.points.emplace_back(Vec3(p.x, p.y, 0));
  const Triangulator probe(o.points, kNormal);
  double a = 0;
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = probe.points[static_cast<std::size_t>(base) + i].coords;
    const Vec2 q = probe.points[static_cast<std::size_t>(base) + (i + 1) % n].coords;
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  const bool reverse = (a < 0) != outer;
  for (std::size_t i = 0; i < n; ++i) {
    const auto u = base + static_cast<std::int32_t>(i), v = base + static_cast<std::int32_t>((i + 1) % n);
    o.constraints.push_back(reverse ? EdgeConstraint(v, u) : EdgeConstraint(u, v));
  }
}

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
  std::uint64_t hash;       ///< with the outline enforced
  std::uint64_t plainHash;  ///< the Delaunay triangulation of the same points
};

// Recorded from the triangulator as it stood before its speed work.
const CapCase kCapCases[] = {
    {"star_1e3", [] { return Star(1000, 12345); }, 0x1b7c6bccf188dfd9ull, 0xf27d646ba18542fbull},
    {"star_1e4", [] { return Star(10000, 12345); }, 0xc70411fb77cb1f8ull, 0x1a191bc2714d8c4cull},
    {"star_3e3_other_radii", [] { return Star(3000, 99); }, 0xe0c8b930f2096bd7ull, 0x3d75ef6d9571c58aull},
    {"holes_1e3", [] { return CircleWithHoles(1000); }, 0x66e22a6c73aef5e0ull, 0xdeb1d1180c2f238dull},
    {"holes_1e4", [] { return CircleWithHoles(10000); }, 0x8364e4119b27a7d4ull, 0xf432c6d1ae76148eull},
    {"five_point_star_2e3", [] { return FivePointStar(2000); }, 0x60e7c0d5c37a4d31ull, 0x85dc2e2bf98bae74ull},
    {"random_polygon_50", [] { return RandomPolygon(50, 1, 0); }, 0x6d3365027ec344a5ull, 0x83a6bc050a038bb2ull},
    {"random_polygon_500", [] { return RandomPolygon(500, 2, 0); }, 0x8567f3fbda893ec2ull, 0x9e3fef6d6b8463aull},
    {"random_polygon_5000", [] { return RandomPolygon(5000, 3, 0); }, 0xd447aa7fcd2a642cull, 0xba0bbf69ac444344ull},
    {"snapped_polygon_300", [] { return RandomPolygon(300, 4, 64); }, 0xcfcbc3ced7c780adull, 0xb52671244e66ddb4ull},
    {"snapped_polygon_1000", [] { return RandomPolygon(1000, 5, 256); }, 0x6d483ae35628b87eull, 0xca932908067e93f1ull},
    {"cloud_2000", [] { return RandomCloud(2000, 6, false); }, 0x2b57245704c1dd0bull, 0x2b57245704c1dd0bull},
    {"grid_cloud_1500", [] { return RandomCloud(1500, 7, true); }, 0x5bd526a89d6a86ddull, 0x5bd526a89d6a86ddull},
};

TEST(CapGolden, TrianglesMatchTheRecordedOutput) {
  for (const CapCase& c : kCapCases) {
    const Outline o = c.make();
    ConstrainedTriangulator t(o.points, o.constraints, kNormal);
    const std::uint64_t h = HashTriangles(t.Triangulate());
    EXPECT_EQ(h, c.hash) << c.name << ": 0x" << std::hex << h;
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
    EXPECT_EQ(HashTriangles(a), c.plainHash) << c.name << ": 0x" << std::hex << HashTriangles(a);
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
    {"box", [] { return testing::Box({-1, -1, -1}, {1, 2, 3}); }, 20, 1, 0x3badba6a76a4853dull},
    {"l_prism", [] { return testing::Prism(testing::LOutline(), 0, 1); }, 15, 2, 0xbe50fee9c9025373ull},
    {"star_prism", [] { return testing::Prism(testing::StarOutline(), -1, 1); }, 25, 3, 0x6d123e44aa8cc687ull},
    {"sphere", [] { return testing::UvSphere(1.0f, 100, 51); }, 40, 4, 0x72c9311be153c7deull},
    {"torus", [] { return testing::Torus(1.0f, 0.3f, 48, 24); }, 30, 5, 0x49852449d930559dull},
    {"city_block", [] { return testing::CityBlock(); }, 30, 6, 0xeac143b5e1c392bdull},
};

// Whole fractures of the test meshes: every cap of every cut feeds these hashes. (Recorded again
// when vertices within the weld distance of a plane came to lie in it, each crossed edge got one
// cut point shared by its two triangles, and crossed caps came to be triangulated anew.)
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
