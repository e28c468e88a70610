// Fractures of closed meshes of the kinds that used to leave caps open or wrong: sample models
// from a geometry library's demo data (when installed) and generated hard cases.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "fracture/fracture_options.h"
#include "fracture/fragmenter.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_slicer.h"
#include "fracture/random_source.h"
#include "fracture/real_meshes.h"

namespace rubble::fracture {
namespace {

std::string SampleFolder() {
#ifdef RUBBLE_SAMPLE_MESH_DIR
  return RUBBLE_SAMPLE_MESH_DIR;
#else
  return "";
#endif
}

void ExpectSoundFractures(const std::vector<testing::NamedMesh>& meshes, int pieces,
                          std::initializer_list<std::uint32_t> seeds) {
  for (const testing::NamedMesh& m : meshes) {
    // Generated spheres and tori meet themselves at seams a rounding step apart.
    const bool exactInput = CheckClosed(m.mesh, PositionWeld::Exact).Closed();
    for (const std::uint32_t seed : seeds) {
      const testing::CapSweep r = testing::SweepFracture(m.mesh, pieces, seed);
      const std::string what = m.name + " seed " + std::to_string(seed);
      EXPECT_EQ(r.openFragments, 0) << what << " of " << r.fragments;
      if (exactInput) {
        EXPECT_EQ(r.nonManifoldFragments, 0) << what << " of " << r.fragments;
      }
      // A cut adds no triangle beyond what it needs: none in the walls, none in caps crossed by
      // later cuts (their parts are triangulated anew rather than keeping split triangles).
      EXPECT_LE(r.TriangleRatio(), 1.02) << what << ": " << r.triangles << " triangles, " << r.minimumTriangles
                                         << " needed";
      EXPECT_EQ(r.collapsedCapTriangles, 0) << what;
      EXPECT_LT(r.worstCutVolumeError, 1e-4) << what;
      EXPECT_LT(r.totalVolumeError, 1e-4) << what;
    }
  }
}

TEST(RealMeshCaps, SampleModelsFractureIntoClosedPiecesOfTheRightVolume) {
  const std::vector<testing::NamedMesh> meshes = testing::SampleMeshes(SampleFolder());
  if (meshes.empty()) GTEST_SKIP() << "sample models not installed (scripts/setup installs them)";
  ExpectSoundFractures(meshes, 40, {1, 2, 3});
}

TEST(RealMeshCaps, GeneratedHardCasesFractureIntoClosedPiecesOfTheRightVolume) {
  ExpectSoundFractures(testing::HardGeneratedMeshes(), 24, {1, 2, 3});
}

// Cuts of a thin disc whose planes graze its flat faces put cut points a few weld tolerances apart
// along the faces, where the robust cap used to drop a sliver of its outline. Every piece must
// close once positions are welded the library's way.
TEST(RealMeshCaps, GrazingCutsOfAFlatDiscLeaveNoOpenEdges) {
  MeshData disc;
  for (testing::NamedMesh& m : testing::HardGeneratedMeshes()) {
    if (m.name == "flat disc") disc = std::move(m.mesh);
  }
  ASSERT_FALSE(disc.positions.empty());
  // Seeds and piece counts whose last cuts graze the faces.
  const std::pair<std::uint32_t, int> runs[] = {{3, 29}, {3, 30}, {10, 101}};
  for (const auto& [seed, pieces] : runs) {
    FractureOptions options;
    options.fragmentCount = pieces;
    SeededRandom random(seed);
    std::deque<FragmentData> queue;
    queue.emplace_back(disc);
    while (static_cast<int>(queue.size()) < pieces) {
      FragmentData piece = std::move(queue.front());
      queue.pop_front();
      piece.CalculateBounds();
      const Vec3 normal = Fragmenter::RandomCutNormal(options, random);
      SlicedPieces cut = MeshSlicer::Slice(piece, normal, piece.Bounds.center, {1, 1}, {0, 0});
      queue.push_back(std::move(cut.topSlice));
      queue.push_back(std::move(cut.bottomSlice));
    }
    std::size_t openEdges = 0, misoriented = 0;
    for (const FragmentData& piece : queue) {
      const ClosedReport r = CheckClosed(piece.ToMesh());
      openEdges += r.openEdges;
      misoriented += r.misorientedEdges;
    }
    EXPECT_EQ(openEdges, 0u) << "seed " << seed << ", " << pieces << " pieces";
    EXPECT_EQ(misoriented, 0u) << "seed " << seed << ", " << pieces << " pieces";
  }
}

}  // namespace
}  // namespace rubble::fracture
