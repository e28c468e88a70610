#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fracture/bounds_utils.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "fracture/test_meshes.h"

namespace rubble::fracture {
namespace {

TEST(MeshVolume, UnitCubeHasVolumeOneWhereverItIs) {
  for (const Vec3 at : {Vec3(0, 0, 0), Vec3(-0.5f, -0.5f, -0.5f), Vec3(10, -20, 5)}) {
    const MeshData cube = testing::Box(at, at + Vec3(1, 1, 1));
    EXPECT_NEAR(Volume(cube), 1.0f, 1e-4f);
    EXPECT_NEAR(Volume(testing::Reversed(cube)), 1.0f, 1e-4f);  // sign removed
    EXPECT_GT(SignedVolumePrecise(cube), 0.0);
  }
  EXPECT_FLOAT_EQ(SignedVolumeOfTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1.0f / 6.0f);
}

TEST(BoundsUtils, ToBoundsAndCorners) {
  const Vec3 one[] = {{1, 2, 3}};
  const Bounds b = ToBounds(one);
  EXPECT_TRUE(b.center.ExactlyEquals({1, 2, 3}));
  EXPECT_TRUE(b.Size().ExactlyEquals({0, 0, 0}));
  // No points give infinite centre and extents, not a zero-size box at the origin.
  const Bounds empty = ToBounds({});
  EXPECT_TRUE(std::isinf(empty.center.x));
  EXPECT_TRUE(std::isinf(empty.extents.x));
  const auto corners = GetVertices(Bounds({0, 0, 0}, {2, 4, 6}));
  // Bit 0 of the corner index selects x, bit 1 z and bit 2 y: corner 2 has the maximum z, corner 4
  // the maximum y.
  EXPECT_TRUE(corners[0].ExactlyEquals({-1, -2, -3}));
  EXPECT_TRUE(corners[1].ExactlyEquals({1, -2, -3}));
  EXPECT_TRUE(corners[2].ExactlyEquals({-1, -2, 3}));
  EXPECT_TRUE(corners[4].ExactlyEquals({-1, 2, -3}));
  EXPECT_TRUE(corners[7].ExactlyEquals({1, 2, 3}));
}

TEST(MeshInvariants, ClosedCheckFindsHolesFlipsAndOveruse) {
  const MeshData cube = testing::Box({0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(CheckClosed(cube).Closed());  // faces have their own vertices: welding joins them
  MeshData open = cube;
  // Dropping the last triangle leaves its three edges with one user each.
  open.submeshes[0].resize(33);
  EXPECT_EQ(CheckClosed(open).openEdges, 3u);
  MeshData flipped = cube;
  // The turned triangle now runs along its edges in the same direction as its neighbours.
  std::swap(flipped.submeshes[0][1], flipped.submeshes[0][2]);
  EXPECT_GT(CheckClosed(flipped).misorientedEdges, 0u);
  MeshData doubled = cube;
  // The repeated triangle has the same winding, so its edges are used three times, two one way and
  // one the other, and even the looser Watertight fails.
  doubled.submeshes[0].insert(doubled.submeshes[0].end(), cube.submeshes[0].begin(), cube.submeshes[0].begin() + 3);
  EXPECT_GT(CheckClosed(doubled).overusedEdges, 0u);
  EXPECT_FALSE(CheckClosed(doubled).Watertight());
  EXPECT_TRUE(CheckClosed(MeshData{}).Closed());
  // A face with a reversed copy laid over it: edges used four times, twice each way.
  MeshData layered = cube;
  layered.submeshes[0].insert(layered.submeshes[0].end(), {cube.submeshes[0][0], cube.submeshes[0][2], cube.submeshes[0][1]});
  layered.submeshes[0].insert(layered.submeshes[0].end(), cube.submeshes[0].begin(), cube.submeshes[0].begin() + 3);
  EXPECT_FALSE(CheckClosed(layered).Closed());
  EXPECT_TRUE(CheckClosed(layered).Watertight());
}

// The library's weld joins corners within its tolerance; a tool reading the fragments back joins
// only identical coordinates, so a corner moved by a rounding step opens the mesh for it.
TEST(MeshInvariants, ExactWeldJoinsOnlyIdenticalPositions) {
  const MeshData cube = testing::Box({0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(CheckClosed(cube, PositionWeld::Exact).Closed());
  MeshData nudged = cube;
  nudged.positions[0].x = std::nextafter(nudged.positions[0].x, 1.0f);
  EXPECT_TRUE(CheckClosed(nudged).Closed());
  const ClosedReport exact = CheckClosed(nudged, PositionWeld::Exact);
  EXPECT_FALSE(exact.Closed());
  EXPECT_GT(exact.openEdges, 0u);
  MeshData signedZero = cube;
  for (Vec3& p : signedZero.positions) {
    if (p.x == 0) p.x = -0.0f;  // the same point
  }
  EXPECT_TRUE(CheckClosed(signedZero, PositionWeld::Exact).Closed());
  const std::vector<std::int32_t> id = WeldExactPositions({{0, 0, 0}, {NAN, 0, 0}, {0, 0, 0}, {NAN, 0, 0}});
  EXPECT_EQ(id[0], id[2]);
  EXPECT_NE(id[1], id[3]);  // not a number equals nothing
}

}  // namespace
}  // namespace rubble::fracture
