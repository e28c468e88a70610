// Random planes through closed meshes: every piece stays closed and the volumes add up.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fracture/fragmenter.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_slicer.h"
#include "fracture/mesh_volume.h"
#include "fracture/real_meshes.h"
#include "fracture/test_meshes.h"

namespace rubble::fracture {
namespace {

struct Shape {
  std::string name;
  MeshData mesh;
};

std::vector<Shape> Shapes() {
  return {{"sphere", testing::UvSphere(1.0f, 32, 16)},
          {"torus", testing::Torus(1.0f, 0.35f, 32, 16)},
          {"star prism", testing::Prism(testing::StarOutline(), -0.5f, 0.7f)},
          {"city block", testing::CityBlock()}};
}

std::string Describe(const ClosedReport& r) {
  return "open " + std::to_string(r.openEdges) + ", overused " + std::to_string(r.overusedEdges) + ", misoriented " +
         std::to_string(r.misorientedEdges);
}

TEST(FractureProperties, RandomPlanesKeepPiecesClosedAndVolumeConserved) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> unit(-1, 1), inside(0.05f, 0.95f);
  for (const Shape& shape : Shapes()) {
    const Bounds b = shape.mesh.bounds;
    for (int k = 0; k < 60; ++k) {
      const Vec3 n(unit(rng), unit(rng), unit(rng));
      const Vec3 o = b.Min() + Vec3::Scale(b.Size(), Vec3(inside(rng), inside(rng), inside(rng)));
      const SlicedPieces p = MeshSlicer::Slice(FragmentData(shape.mesh), n, o, {1, 1}, {0, 0});
      const std::vector<MeshData> pieces{p.topSlice.ToMesh(), p.bottomSlice.ToMesh()};
      for (const MeshData& m : pieces) {
        const ClosedReport r = CheckClosed(m);
        EXPECT_TRUE(r.Closed()) << shape.name << " plane " << k << ": open " << r.openEdges << " misoriented "
                                << r.misorientedEdges << " overused " << r.overusedEdges;
        EXPECT_LT(MaxDistanceFromPlane(m, 1, n, o), 1e-4f) << shape.name << " plane " << k;
      }
      EXPECT_TRUE(WoundAlong(pieces[0], 1, -n)) << shape.name << " plane " << k;
      EXPECT_TRUE(WoundAlong(pieces[1], 1, n)) << shape.name << " plane " << k;
      EXPECT_LT(VolumeError(shape.mesh, pieces), 1e-4) << shape.name << " plane " << k;
    }
  }
}

// Planes through existing vertices: vertices on the plane go to the top and their triangles split
// with parameters 0 or 1.
TEST(FractureProperties, PlanesThroughVerticesKeepPiecesClosed) {
  struct Case {
    std::string name;
    MeshData mesh;
    Vec3 normal, origin;
  };
  const MeshData sphere = testing::UvSphere(1.0f, 32, 16);
  std::vector<Case> cases;
  for (int ring : {3, 8, 12}) {
    const Vec3 v = sphere.positions[static_cast<std::size_t>(ring) * 33];
    cases.push_back({"sphere ring " + std::to_string(ring), sphere, {0, 1, 0}, v});
    cases.push_back({"sphere ring tilted " + std::to_string(ring), sphere, {0.3f, 1, 0}, v});
  }
  // The plane holds the x = 1 walls of three boxes: each closes the piece it faces away from.
  cases.push_back({"city block wall", testing::CityBlock(), {1, 0, 0}, {1.0f, 0, 0}});
  cases.push_back({"city block roof", testing::CityBlock(), {0, -1, 0}, {0, 1.0f, 0}});
  cases.push_back({"star tip", testing::Prism(testing::StarOutline(), 0, 1), {1, 0, 0}, {1, 0, 0}});
  for (const Case& c : cases) {
    const SlicedPieces p = MeshSlicer::Slice(FragmentData(c.mesh), c.normal, c.origin, {1, 1}, {0, 0});
    const std::vector<MeshData> pieces{p.topSlice.ToMesh(), p.bottomSlice.ToMesh()};
    for (const MeshData& m : pieces) {
      const ClosedReport r = CheckClosed(m);
      EXPECT_TRUE(r.Closed()) << c.name << ": open " << r.openEdges << " misoriented " << r.misorientedEdges
                              << " overused " << r.overusedEdges;
    }
    EXPECT_LT(VolumeError(c.mesh, pieces), 1e-4) << c.name;
  }
}

TEST(FractureProperties, FracturedPiecesStayClosedAndConserveVolume) {
  for (const Shape& shape : Shapes()) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      FractureOptions options;
      options.fragmentCount = 24;
      SeededRandom random(seed);
      const std::vector<MeshData> f = Fragmenter::Fracture(shape.mesh, options, random);
      ASSERT_EQ(f.size(), 24u);
      // The generated sphere and torus meet themselves at seams a rounding step apart: only the
      // others are closed with identical positions alone.
      const bool exactInput = CheckClosed(shape.mesh, PositionWeld::Exact).Closed();
      for (std::size_t i = 0; i < f.size(); ++i) {
        const ClosedReport r = CheckClosed(f[i]);
        EXPECT_TRUE(r.Closed()) << shape.name << " seed " << seed << " fragment " << i << ": " << Describe(r);
        if (exactInput) {
          const ClosedReport e = CheckClosed(f[i], PositionWeld::Exact);
          EXPECT_TRUE(e.Closed()) << shape.name << " seed " << seed << " fragment " << i << ": " << Describe(e);
        }
      }
      EXPECT_LT(VolumeError(shape.mesh, f), 1e-4) << shape.name << " seed " << seed;
    }
  }
}

// Regression: on a finely tessellated sphere the same edge was intersected from both ends (two
// side walls, or a wall and the old cap on it); at grazing angles the two points drifted apart by
// more than the weld tolerance and the next cap's outline had a gap (first seen at cut 26 of this
// fracture). Also covers wall copies that differed from their welded cap vertex by just under the
// tolerance.
TEST(FractureProperties, FineSphereFracturesIntoWatertightPieces) {
  const MeshData sphere = testing::UvSphere(1.0f, 100, 51);  // 10,000 triangles
  struct Case {
    std::uint32_t seed;
    int pieces;
  };
  for (const Case c : {Case{1234, 50}, Case{1, 200}, Case{3, 200}}) {
    FractureOptions options;
    options.fragmentCount = c.pieces;
    SeededRandom random(c.seed);
    const std::vector<MeshData> f = Fragmenter::Fracture(sphere, options, random);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(c.pieces));
    for (const MeshData& m : f) {
      const ClosedReport r = CheckClosed(m);
      EXPECT_TRUE(r.Watertight()) << "seed " << c.seed << " " << m.name << ": open " << r.openEdges;
    }
    EXPECT_LT(VolumeError(sphere, f), 1e-4) << "seed " << c.seed;
  }
}

// Closed manifold inputs of the kinds where fragments used to come out with edges shared by more
// than two triangles: porous and high-genus solids whose cuts pass near many grid corners, a thin
// plate, and parts in millimetres far from the origin. Every fragment must be a closed manifold
// both with positions welded by the library's tolerance and with only identical positions joined
// (as a tool reading the fragments back would weld them).
std::vector<Shape> ManifoldInputs() {
  std::vector<Shape> shapes = {
      {"porous block", testing::PorousBlock(5, 7, true)},
      {"recursive cube solid level 2", testing::MengerSponge(2, 2.0f)},
      {"recursive cube solid level 3", testing::MengerSponge(3, 1.0f)},
      {"recursive cube solid in millimetres", testing::Transformed(testing::MengerSponge(2, 1.0f), 60.0f, {1500, 300, -700})},
      {"gear in millimetres", testing::Transformed(testing::GearWithBore(24, 20, 17, 6, 8), 1.0f, {2500, -1200, 800})},
      {"city block", testing::CityBlock()},
  };
  for (testing::NamedMesh& m : testing::HardGeneratedMeshes()) {
    if (m.name == "thin plate" || m.name == "flat disc") shapes.push_back({m.name, std::move(m.mesh)});
  }
  return shapes;
}

TEST(FractureProperties, FragmentsOfClosedManifoldsAreClosedManifolds) {
  for (const Shape& shape : ManifoldInputs()) {
    ASSERT_TRUE(CheckClosed(shape.mesh, PositionWeld::Exact).Closed()) << shape.name << " is not a valid input";
    const bool large = shape.mesh.TriangleCount() > 20000;
    for (const int pieces : {10, 50}) {
      if (large && pieces > 10) continue;  // the level-3 solid takes long in debug builds
      for (const std::uint32_t seed : {1u, 2u, 3u}) {
        FractureOptions options;
        options.fragmentCount = pieces;
        SeededRandom random(seed);
        const std::vector<MeshData> f = Fragmenter::Fracture(shape.mesh, options, random);
        for (const MeshData& m : f) {
          const std::string what = shape.name + ", " + std::to_string(pieces) + " pieces, seed " +
                                   std::to_string(seed) + ", " + m.name + ": ";
          const ClosedReport exact = CheckClosed(m, PositionWeld::Exact);
          EXPECT_TRUE(exact.Closed()) << what << "identical positions: " << Describe(exact);
          const ClosedReport welded = CheckClosed(m);
          EXPECT_TRUE(welded.Closed()) << what << "welded: " << Describe(welded);
        }
        EXPECT_LT(VolumeError(shape.mesh, f), 1e-4) << shape.name << " seed " << seed;
      }
    }
  }
}

}  // namespace
}  // namespace rubble::fracture
