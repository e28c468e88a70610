#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "fracture/fragment_data.h"
#include "fracture/math_utils.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_slicer.h"
#include "fracture/mesh_volume.h"
#include "fracture/real_meshes.h"
#include "fracture/test_meshes.h"
#include "fracture/tolerance.h"
#include "fracture/vector3_extensions.h"

namespace rubble::fracture {
namespace {

using testing::Box;
using testing::Prism;

constexpr std::size_t kCap = 1;

SlicedPieces Cut(const MeshData& mesh, Vec3 n, Vec3 o, Vec2 scale = {1, 1}, Vec2 offset = {0, 0}) {
  return MeshSlicer::Slice(FragmentData(mesh), n, o, scale, offset);
}

float PolygonArea(const std::vector<Vec2>& pts) {
  float a = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) * 0.5f;
}

TEST(VectorHelpers, PointOnThePlaneIsAbove) {
  EXPECT_TRUE(Vector3Extensions::IsAbovePlane({1, 0, 5}, {0, 1, 0}, {0, 0, 0}));
  EXPECT_TRUE(Vector3Extensions::IsAbovePlane({0, 2, 0}, {0, 1, 0}, {0, 1, 0}));
  EXPECT_FALSE(Vector3Extensions::IsAbovePlane({0, -1e-6f, 0}, {0, 1, 0}, {0, 0, 0}));
  EXPECT_TRUE(Vector3Extensions::IsAbovePlane({0, -5, 0}, {0, 0, 0}, {0, 0, 0}));  // zero normal: all on top
}

TEST(MathUtils3D, LinePlaneIntersection) {
  Vec3 x;
  float s = -1;
  ASSERT_TRUE(MathUtils::LinePlaneIntersection({0, -1, 0}, {0, 3, 0}, {0, 1, 0}, {0, 0, 0}, x, s));
  EXPECT_FLOAT_EQ(s, 0.25f);
  EXPECT_FLOAT_EQ(x.y, 0.0f);
  // End point on the plane: parameter 1.
  ASSERT_TRUE(MathUtils::LinePlaneIntersection({0, -1, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 0}, x, s));
  EXPECT_FLOAT_EQ(s, 1.0f);
  // Failures: degenerate segment, zero normal, outside 0..1, parallel (not a number).
  struct Case {
    Vec3 a, b, n;
    float s;
  };
  const Case failures[] = {{{0, 1, 0}, {0, 1, 0.000001f}, {0, 1, 0}, 0.0f},
                           {{0, -1, 0}, {0, 1, 0}, {0, 0, 0}, 0.0f},
                           {{0, 1, 0}, {0, 2, 0}, {0, 1, 0}, -1.0f},
                           {{1, 0, 0}, {2, 0, 0}, {0, 1, 0}, NAN}};
  for (const Case& c : failures) {
    EXPECT_FALSE(MathUtils::LinePlaneIntersection(c.a, c.b, c.n, {0, 0, 0}, x, s));
    EXPECT_TRUE(x.ExactlyEquals(Vec3{}));
    if (std::isnan(c.s)) {
      EXPECT_TRUE(std::isnan(s));
    } else {
      EXPECT_FLOAT_EQ(s, c.s);
    }
  }
}

TEST(MeshSlicer, CubeCutThroughTheCentreGivesTwoClosedPiecesWithWeldedOppositeCaps) {
  const MeshData cube = Box({-1, -1, -1}, {1, 1, 1});
  const SlicedPieces p = Cut(cube, {0, 1, 0}, {0, 0, 0});
  const MeshData top = p.topSlice.ToMesh(), bottom = p.bottomSlice.ToMesh();
  EXPECT_TRUE(CheckClosed(top).Closed());
  EXPECT_TRUE(CheckClosed(bottom).Closed());
  EXPECT_NEAR(Volume(top), 4.0f, 1e-5f);
  EXPECT_NEAR(Volume(bottom), 4.0f, 1e-5f);

  // Four corners and four diagonal crossings, each once.
  ASSERT_EQ(p.topSlice.CutVertices.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    for (std::size_t j = i + 1; j < 8; ++j) {
      EXPECT_FALSE(SamePosition(p.topSlice.CutVertices[i].position, p.topSlice.CutVertices[j].position));
    }
    EXPECT_FLOAT_EQ(p.topSlice.CutVertices[i].position.y, 0.0f);
    EXPECT_TRUE(p.topSlice.CutVertices[i].normal.ExactlyEquals({0, -1, 0}));
    EXPECT_TRUE(p.bottomSlice.CutVertices[i].normal.ExactlyEquals({0, 1, 0}));
  }
  // Same triangles, opposite winding.
  const auto& tc = p.topSlice.Triangles[kCap];
  const auto& bc = p.bottomSlice.Triangles[kCap];
  ASSERT_EQ(tc.size(), bc.size());
  ASSERT_FALSE(tc.empty());
  const std::int32_t nT = static_cast<std::int32_t>(p.topSlice.Vertices.size());
  const std::int32_t nB = static_cast<std::int32_t>(p.bottomSlice.Vertices.size());
  for (std::size_t i = 0; i < tc.size(); i += 3) {
    EXPECT_EQ(bc[i] - nB, tc[i] - nT);
    EXPECT_EQ(bc[i + 1] - nB, tc[i + 2] - nT);
    EXPECT_EQ(bc[i + 2] - nB, tc[i + 1] - nT);
  }
  const Vec3 topArea = AreaVector(top, kCap), bottomArea = AreaVector(bottom, kCap);
  EXPECT_NEAR(topArea.y, -4.0f, 1e-5f);
  EXPECT_NEAR(bottomArea.y, 4.0f, 1e-5f);
  // The outline records the same edges in opposite directions.
  ASSERT_EQ(p.topSlice.Constraints.size(), p.bottomSlice.Constraints.size());
}

// A vertex within the weld distance of the plane lies in it: it goes to both pieces and the
// plane passes through it, so a triangle that only touches the plane there stays whole, and one
// the plane crosses through that corner becomes two triangles, not three with a sliver.
TEST(MeshSlicer, VertexInThePlaneGoesToBothPiecesAndSplitsOnlyWhatThePlaneCrosses) {
  struct Case {
    const char* name;
    Vec3 v0, v1, v2;
    std::size_t topTriangles, bottomTriangles;
  };
  const Case cases[] = {
      {"touching from below", {0, 0, 0}, {1, -1, 0}, {0, -1, 1}, 0, 1},
      {"touching from above", {0, 0, 0}, {1, 1, 0}, {0, 1, 1}, 1, 0},
      {"just under the plane", {0, -2e-6f, 0}, {1, -1, 0}, {0, -1, 1}, 0, 1},
      {"just over the plane", {0, 4e-6f, 0}, {1, -1, 0}, {0, -1, 1}, 0, 1},
      {"crossed through the corner", {0, 0, 0}, {1, 1, 0}, {0, -1, 1}, 1, 1},
      {"crossed near the corner", {0, 3e-6f, 0}, {1, 1, 0}, {0, -1, 1}, 1, 1},
  };
  for (const Case& c : cases) {
    MeshData tri;
    tri.positions = {c.v0, c.v1, c.v2};
    tri.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    tri.uvs = {{0, 0}, {1, 0}, {0, 1}};
    tri.submeshes = {{0, 1, 2}};
    const SlicedPieces p = Cut(tri, {0, 1, 0}, {0, 0, 0});
    EXPECT_EQ(p.topSlice.Triangles[0].size(), 3 * c.topTriangles) << c.name;
    EXPECT_EQ(p.bottomSlice.Triangles[0].size(), 3 * c.bottomTriangles) << c.name;
    // v0 in both pieces, first, unmoved.
    ASSERT_FALSE(p.topSlice.Vertices.empty()) << c.name;
    ASSERT_FALSE(p.bottomSlice.Vertices.empty()) << c.name;
    EXPECT_TRUE(p.topSlice.Vertices[0].position.ExactlyEquals(c.v0)) << c.name;
    EXPECT_TRUE(p.bottomSlice.Vertices[0].position.ExactlyEquals(c.v0)) << c.name;
    // A single triangle closes nothing: no cap on either side.
    EXPECT_TRUE(p.topSlice.Triangles[kCap].empty()) << c.name;
    EXPECT_TRUE(p.bottomSlice.Triangles[kCap].empty()) << c.name;
  }
}

// Regression: a wall lying in the cut plane stayed with the top piece under the cap laid over it,
// a zero-volume double layer whose edges four triangles shared.
TEST(MeshSlicer, FaceInThePlaneClosesItsPieceWithoutACapOverIt) {
  struct Case {
    const char* name;
    Vec3 normal, origin;
    float topVolume, bottomVolume;
  };
  const Case cases[] = {{"plane on the top face", {0, 1, 0}, {0, 1, 0}, 0, 8},
                        {"plane on the bottom face", {0, 1, 0}, {0, -1, 0}, 8, 0},
                        {"plane on a side face, normal inwards", {-1, 0, 0}, {1, 0, 0}, 8, 0}};
  const MeshData cube = Box({-1, -1, -1}, {1, 1, 1});
  for (const Case& c : cases) {
    const SlicedPieces p = Cut(cube, c.normal, c.origin);
    for (const FragmentData* f : {&p.topSlice, &p.bottomSlice}) {
      const MeshData m = f->ToMesh();
      EXPECT_TRUE(CheckClosed(m, PositionWeld::Exact).Closed()) << c.name;
      EXPECT_TRUE(f->Triangles[kCap].empty()) << c.name;
    }
    EXPECT_NEAR(Volume(p.topSlice.ToMesh()), c.topVolume, 1e-5f) << c.name;
    EXPECT_NEAR(Volume(p.bottomSlice.ToMesh()), c.bottomVolume, 1e-5f) << c.name;
  }
}

TEST(MeshSlicer, ZeroNormalCopiesEverythingToTheTop) {
  const MeshData cube = Box({0, 0, 0}, {1, 1, 1});
  const SlicedPieces p = Cut(cube, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(p.topSlice.Vertices.size(), cube.positions.size());
  EXPECT_EQ(p.topSlice.Triangles[0], FragmentData(cube).Triangles[0]);
  EXPECT_TRUE(p.bottomSlice.Vertices.empty());
  EXPECT_TRUE(p.bottomSlice.Triangles[0].empty());
}

TEST(MeshSlicer, ReslicingKeepsOldCapsInTheCutFaceSubmesh) {
  const MeshData cube = Box({-1, -1, -1}, {1, 1, 1});
  const SlicedPieces first = Cut(cube, {0, 1, 0}, {0, 0, 0});
  const SlicedPieces second = MeshSlicer::Slice(first.topSlice, {1, 0, 0}, {0.3f, 0, 0}, {1, 1}, {0, 0});
  struct Case {
    const FragmentData* piece;
    float oldCapArea;
  };
  for (const Case c : {Case{&second.topSlice, 1.4f}, Case{&second.bottomSlice, 2.6f}}) {
    const MeshData m = c.piece->ToMesh();
    EXPECT_TRUE(CheckClosed(m).Closed());
    float oldCap = 0;
    const auto& sub = m.submeshes[kCap];
    for (std::size_t i = 0; i < sub.size(); i += 3) {
      const Vec3 a = m.positions[sub[i]], b = m.positions[sub[i + 1]], d = m.positions[sub[i + 2]];
      if (a.y == 0 && b.y == 0 && d.y == 0) oldCap += 0.5f * Vec3::Cross(b - a, d - a).Length();
    }
    EXPECT_NEAR(oldCap, c.oldCapArea, 1e-4f);
    EXPECT_NEAR(Area(m, kCap), c.oldCapArea + 2.0f, 1e-4f);  // plus the new 1 x 2 cap
    // The old cap's part is triangulated anew: no corner where the plane crossed the old cap's
    // inner edges, in either cap.
    EXPECT_EQ(static_cast<std::int64_t>(m.submeshes[kCap].size() / 3), testing::CapFaceBudget(m));
  }
}

TEST(MeshSlicer, ConcavePrismCapsCoverExactlyTheCrossSection) {
  struct Case {
    std::vector<Vec2> outline;
    Vec3 normal;
  };
  const Case cases[] = {{testing::LOutline(), {0, 1, 0}},
                        {testing::LOutline(), {0, -2, 0}},
                        {testing::StarOutline(), {0, 1, 0}},
                        {testing::StarOutline(), {0, -0.5f, 0}}};
  for (const Case& c : cases) {
    const MeshData prism = Prism(c.outline, 0, 1);
    const SlicedPieces p = Cut(prism, c.normal, {0, 0.5f, 0});
    const float area = PolygonArea(c.outline);
    const MeshData top = p.topSlice.ToMesh(), bottom = p.bottomSlice.ToMesh();
    EXPECT_NEAR(Area(top, kCap), area, 1e-4f);
    EXPECT_NEAR(Area(bottom, kCap), area, 1e-4f);
    const Vec3 n = c.normal.Normalized();
    EXPECT_NEAR(Vec3::Dot(AreaVector(top, kCap), n), -area, 1e-4f);
    EXPECT_NEAR(Vec3::Dot(AreaVector(bottom, kCap), n), area, 1e-4f);
    EXPECT_TRUE(WoundAlong(top, kCap, -n));
    EXPECT_TRUE(WoundAlong(bottom, kCap, n));
    EXPECT_LT(MaxDistanceFromPlane(top, kCap, n, {0, 0.5f, 0}), 1e-6f);
    EXPECT_TRUE(CheckClosed(top).Closed());
    EXPECT_TRUE(CheckClosed(bottom).Closed());
  }
}

// Regression: three cut points on one straight wall line made the insertion walk bounce between
// the two triangles of the middle point until the step limit dropped it, leaving a hole.
TEST(MeshSlicer, CutPointOnAWallLineIsNotDropped) {
  const MeshData prism = Prism(testing::StarOutline(), -0.5f, 0.7f);
  const Vec3 n(-0x1.ec7fp-8f, 0x1.900b38p-1f, 0x1.0f6cd4p-1f);
  const Vec3 o(0x1.985354p-1f, 0x1.2b65fcp-1f, 0x1.4334fcp-1f);
  const SlicedPieces p = Cut(prism, n, o);
  ASSERT_EQ(p.topSlice.CutVertices.size(), 10u);
  const std::vector<MeshData> pieces{p.topSlice.ToMesh(), p.bottomSlice.ToMesh()};
  for (const MeshData& m : pieces) EXPECT_TRUE(CheckClosed(m).Closed());
  EXPECT_LT(VolumeError(prism, pieces), 1e-5);
}

// Regression: the cap's in-plane axis came from its first two points alone; welded points may lie
// just over 1e-5 apart, too close for a direction, and every cap coordinate became NaN.
TEST(MeshSlicer, FirstTwoCutPointsTooCloseForADirection) {
  const MeshData prism = Prism({{0, 0}, {2e-5f, 0}, {20, 0}, {20, 20}, {0, 20}}, 0, 1);
  const SlicedPieces p = Cut(prism, {0, 1, 0}, {0, 0.5f, 0});
  const std::vector<MeshData> pieces{p.topSlice.ToMesh(), p.bottomSlice.ToMesh()};
  for (const MeshData& m : pieces) {
    EXPECT_TRUE(CheckClosed(m).Closed());
    EXPECT_NEAR(Area(m, kCap), 400.0f, 1e-2f);
    for (const Vec2& uv : m.uvs) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
  }
}

// Regression: a cut between two corners closer than the tolerance crosses an edge too short for
// an intersection, and rounding can put a crossing just outside its edge; the triangles were
// dropped, leaving holes in both pieces. The crossing is taken clamped to the edge instead.
TEST(MeshSlicer, EdgesTooShortForAnIntersectionStillSplit) {
  for (const float gap : {5e-6f, 2e-6f}) {
    const MeshData prism = Prism({{0, 0}, {gap, 0}, {20, 0}, {20, 20}, {0, 20}}, 0, 1);
    const SlicedPieces p = Cut(prism, {1, 0, 0.001f}, {gap * 0.5f, 0, 0});
    for (const MeshData& m : {p.topSlice.ToMesh(), p.bottomSlice.ToMesh()}) {
      if (m.positions.empty()) continue;
      const ClosedReport r = CheckClosed(m);
      EXPECT_EQ(r.openEdges, 0u) << gap;
    }
    EXPECT_LT(VolumeError(prism, {p.topSlice.ToMesh(), p.bottomSlice.ToMesh()}), 1e-4) << gap;
  }
}

// The reversed outline seeds the region outside the L (the notch between the L and its hull),
// which leaves the piece open; that is detected and the cap rebuilt: it covers the cross-section,
// wound inside out like the shell around it, and the pieces close.
TEST(MeshSlicer, InsideOutPrismGetsAnInsideOutCapOverTheCrossSection) {
  const MeshData prism = testing::Reversed(Prism(testing::LOutline(), 0, 1));
  const SlicedPieces p = Cut(prism, {0, 1, 0}, {0, 0.5f, 0});
  const MeshData top = p.topSlice.ToMesh();
  EXPECT_NEAR(Area(top, kCap), 3.0f, 1e-4f);
  EXPECT_TRUE(CheckClosed(top).Closed());
  EXPECT_TRUE(CheckClosed(p.bottomSlice.ToMesh()).Closed());
  // Inside out: the top piece's cap faces up, into the piece.
  EXPECT_GT(AreaVector(top, kCap).y, 2.9f);
}

TEST(MeshSlicer, CapTextureCoordinatesStartAtTheOffset) {
  const Vec2 scale(2, 3), offset(0.25f, 0.5f);
  const SlicedPieces p = Cut(Box({-1, -1, -1}, {1, 1, 1}), {0, 1, 0}, {0, 0, 0}, scale, offset);
  float minU = 1e9f, minV = 1e9f;
  std::set<std::pair<int, int>> grid;
  for (const MeshVertex& v : p.topSlice.CutVertices) {
    minU = std::min(minU, v.uv.x), minV = std::min(minV, v.uv.y);
    // Cap points lie on a unit grid from the lower-left corner.
    const float gu = (v.uv.x - offset.x) / scale.x, gv = (v.uv.y - offset.y) / scale.y;
    EXPECT_NEAR(gu, std::round(gu), 1e-5f);
    EXPECT_NEAR(gv, std::round(gv), 1e-5f);
    grid.insert({static_cast<int>(std::lround(gu)), static_cast<int>(std::lround(gv))});
  }
  EXPECT_NEAR(minU, offset.x, 1e-6f);
  EXPECT_NEAR(minV, offset.y, 1e-6f);
  EXPECT_TRUE(grid.contains({0, 0}));  // the lower-left corner itself
  EXPECT_TRUE(grid.contains({1, 0}));  // one mesh unit along the first axis: offset.x + scale.x
  // The bottom cap shares the uvs.
  for (std::size_t i = 0; i < p.topSlice.CutVertices.size(); ++i) {
    EXPECT_TRUE(p.topSlice.CutVertices[i].uv == p.bottomSlice.CutVertices[i].uv);
  }
}

TEST(FragmentData, ConstructorReadsTheMeshAndComputesBounds) {
  MeshData m = Box({1, 2, 3}, {2, 4, 7});
  m.submeshes.push_back({0, 1, 2});
  m.submeshes.push_back({3, 4, 5});  // a third sub-mesh has no place in a piece
  const FragmentData f(m);
  EXPECT_EQ(f.Vertices.size(), 24u);
  EXPECT_EQ(f.Triangles[0].size(), 36u);
  EXPECT_EQ(f.Triangles[1], (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(f.triangleCount(), 39);
  EXPECT_EQ(f.vertexCount(), 24);
  EXPECT_TRUE(f.Bounds.center.ExactlyEquals({1.5f, 3, 5}));
  EXPECT_TRUE(f.Bounds.extents.ExactlyEquals({0.5f, 1, 2}));
  const MeshData back = f.ToMesh();
  EXPECT_EQ(back.submeshes.size(), 2u);
  EXPECT_EQ(back.positions.size(), 24u);
  EXPECT_EQ(back.Validate(), "");
}

TEST(FragmentData, WeldKeepsTheFirstVertexAndRewritesConstraints) {
  FragmentData f;
  f.CutVertices = {MeshVertex({0, 0, 0}), MeshVertex({1, 0, 0}), MeshVertex({0.000001f, 0, 0}),
                   MeshVertex({1, 0, 0}), MeshVertex({2, 0, 0})};
  f.Constraints = {EdgeConstraint(0, 1), EdgeConstraint(3, 2), EdgeConstraint(2, 4)};
  f.WeldCutFaceVertices();
  ASSERT_EQ(f.CutVertices.size(), 3u);
  EXPECT_TRUE(f.CutVertices[2].position.ExactlyEquals({2, 0, 0}));
  EXPECT_EQ(f.Constraints[1].v1, 1);
  EXPECT_EQ(f.Constraints[1].v2, 0);
  EXPECT_EQ(f.Constraints[2].v1, 0);
  EXPECT_EQ(f.Constraints[2].v2, 2);
}

}  // namespace
}  // namespace rubble::fracture
