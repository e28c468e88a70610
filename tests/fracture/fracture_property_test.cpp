// Random planes through closed meshes: every piece stays closed and the volumes add up.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fracture/fragmenter.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_slicer.h"
#include "fracture/mesh_volume.h"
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
    bool faceInPlane = false;
  };
  const MeshData sphere = testing::UvSphere(1.0f, 32, 16);
  std::vector<Case> cases;
  for (int ring : {3, 8, 12}) {
    const Vec3 v = sphere.positions[static_cast<std::size_t>(ring) * 33];
    cases.push_back({"sphere ring " + std::to_string(ring), sphere, {0, 1, 0}, v});
    cases.push_back({"sphere ring tilted " + std::to_string(ring), sphere, {0.3f, 1, 0}, v});
  }
  // The plane holds the x = 1 walls of three boxes.
  cases.push_back({"city block wall", testing::CityBlock(), {1, 0, 0}, {1.0f, 0, 0}, true});
  cases.push_back({"city block roof", testing::CityBlock(), {0, -1, 0}, {0, 1.0f, 0}});
  cases.push_back({"star tip", testing::Prism(testing::StarOutline(), 0, 1), {1, 0, 0}, {1, 0, 0}});
  for (const Case& c : cases) {
    const SlicedPieces p = MeshSlicer::Slice(FragmentData(c.mesh), c.normal, c.origin, {1, 1}, {0, 0});
    const std::vector<MeshData> pieces{p.topSlice.ToMesh(), p.bottomSlice.ToMesh()};
    for (const MeshData& m : pieces) {
      const ClosedReport r = CheckClosed(m);
      if (c.faceInPlane) {
        // A face lying in the plane stays with the top piece, and so does the cap laid over it:
        // a zero-volume double layer whose edges are used four times, but nothing is open.
        EXPECT_EQ(r.openEdges, 0u) << c.name;
        EXPECT_EQ(r.misorientedEdges, 0u) << c.name;
      } else {
        EXPECT_TRUE(r.Closed()) << c.name << ": open " << r.openEdges << " misoriented " << r.misorientedEdges
                                << " overused " << r.overusedEdges;
      }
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
      for (std::size_t i = 0; i < f.size(); ++i) {
        const ClosedReport r = CheckClosed(f[i]);
        EXPECT_TRUE(r.Closed()) << shape.name << " seed " << seed << " fragment " << i << ": open " << r.openEdges
                                << " misoriented " << r.misorientedEdges << " overused " << r.overusedEdges;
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

}  // namespace
}  // namespace rubble::fracture
