// Fractures of closed meshes of the kinds that used to leave caps open or wrong: sample models
// from a geometry library's demo data (when installed) and generated hard cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    for (const std::uint32_t seed : seeds) {
      const testing::CapSweep r = testing::SweepFracture(m.mesh, pieces, seed);
      const std::string what = m.name + " seed " + std::to_string(seed);
      EXPECT_EQ(r.openFragments, 0) << what << " of " << r.fragments;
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

}  // namespace
}  // namespace rubble::fracture
