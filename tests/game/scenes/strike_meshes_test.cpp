// The procedural meshes of the strike units: valid arrays, fronts facing their normals, as many
// sub-meshes as the templates give materials, and the orientation the flight code relies on
// (nose along +z, wings reaching out to their own side).
#include <gtest/gtest.h>

#include "content/strike_meshes.h"

namespace rubble::content {
namespace {

void ExpectValidAndFacing(const MeshData& m, std::size_t submeshes) {
  SCOPED_TRACE(m.name);
  EXPECT_EQ(m.Validate(), "");
  ASSERT_EQ(m.normals.size(), m.positions.size());
  EXPECT_EQ(m.submeshes.size(), submeshes);
  for (std::size_t s = 0; s < m.submeshes.size(); ++s) {
    const auto& sub = m.submeshes[s];
    EXPECT_FALSE(sub.empty()) << "sub-mesh " << s << " draws nothing";
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const Vec3 a = m.positions[sub[i]], b = m.positions[sub[i + 1]], c = m.positions[sub[i + 2]];
      const Vec3 face = Vec3::Cross(b - a, c - a);
      if (face.SqrLength() < 1e-12f) continue;
      EXPECT_GT(Vec3::Dot(face, m.normals[sub[i]]), 0.0f) << "sub-mesh " << s << " triangle " << i / 3;
    }
  }
}

TEST(StrikeMeshes, EveryMeshIsValidWithOneSubMeshPerMaterial) {
  struct Case {
    MeshData mesh;
    std::size_t submeshes;
  };
  const Case cases[] = {{JetMesh(0), 4},       {JetMesh(1), 4},        {HelicopterMesh(), 3}, {RotorMesh(4), 1},
                        {SpaceShipMesh(0), 4}, {SpaceShipMesh(1), 4},  {DragonBodyMesh(), 3}, {DragonWingMesh(1), 2},
                        {DragonWingMesh(-1), 2}, {RocketMesh(), 3},    {BoltMesh(), 1}};
  for (const Case& c : cases) ExpectValidAndFacing(c.mesh, c.submeshes);
}

TEST(StrikeMeshes, NosesPointAlongPlusZAndWingsReachOutToTheirSide) {
  // The nose is the part furthest along the flight axis: further forward than the tail is back
  // for the jets, the rocket and the dragon's head.
  for (const MeshData& m : {JetMesh(0), JetMesh(1), RocketMesh(), BoltMesh()}) {
    SCOPED_TRACE(m.name);
    EXPECT_GT(m.bounds.Max().z, 0.0f);
    EXPECT_GT(m.bounds.Size().z, m.bounds.Size().y) << "long along the flight axis";
  }
  EXPECT_GT(DragonBodyMesh().bounds.Max().z, 6.0f) << "the head leads";
  EXPECT_GT(DragonWingMesh(1).bounds.Min().x, -0.5f);
  EXPECT_GT(DragonWingMesh(1).bounds.Max().x, 10.0f);
  EXPECT_LT(DragonWingMesh(-1).bounds.Max().x, 0.5f);
  EXPECT_LT(DragonWingMesh(-1).bounds.Min().x, -10.0f);
}

}  // namespace
}  // namespace rubble::content
