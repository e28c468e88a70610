// The procedural meshes of the city: valid arrays, and every triangle's front facing the way its
// normal points (a wrong winding is invisible in data but culls the face away on screen).
#include <gtest/gtest.h>

#include "content/city_meshes.h"
#include "content/city_textures.h"

namespace rubble::content {
namespace {

void ExpectOutwardAndValid(const MeshData& m) {
  SCOPED_TRACE(m.name);
  EXPECT_EQ(m.Validate(), "");
  ASSERT_EQ(m.normals.size(), m.positions.size());
  std::size_t triangles = 0;
  for (const auto& sub : m.submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const Vec3 a = m.positions[sub[i]], b = m.positions[sub[i + 1]], c = m.positions[sub[i + 2]];
      const Vec3 face = Vec3::Cross(b - a, c - a);
      if (face.SqrLength() < 1e-12f) continue;
      EXPECT_GT(Vec3::Dot(face, m.normals[sub[i]]), 0.0f) << "triangle " << i / 3;
      ++triangles;
    }
  }
  EXPECT_GT(triangles, 0u);
}

TEST(CityMeshes, EveryMeshIsValidAndFacesOutward) {
  for (int s = 0; s < kPieceShapeCount; ++s) ExpectOutwardAndValid(PieceMesh(static_cast<PieceShape>(s)));
  ExpectOutwardAndValid(CarMesh());
  ExpectOutwardAndValid(TreeMesh(0));
  ExpectOutwardAndValid(TreeMesh(1));
  ExpectOutwardAndValid(MissileMesh());
  ExpectOutwardAndValid(MeteorMesh(7));
  ExpectOutwardAndValid(LaunchPadMesh());
  ExpectOutwardAndValid(CityFloorMesh({{0, 0, 4, 4, 0, 0}, {1, 1, 2, 2, 0.3f, 1}}, 2));
}

TEST(CityMeshes, PiecesFillTheUnitBoxThatTheirColliderUses) {
  for (int s = 0; s < kPieceShapeCount; ++s) {
    const MeshData m = PieceMesh(static_cast<PieceShape>(s));
    SCOPED_TRACE(m.name);
    EXPECT_NEAR(m.bounds.Min().y, -0.5f, 1e-4f);
    EXPECT_LE(m.bounds.Max().y, 0.5f + 1e-4f);
    EXPECT_NEAR(m.bounds.Size().x, 1.0f, 0.01f);
    EXPECT_NEAR(m.bounds.Size().z, 1.0f, 0.01f);
    EXPECT_EQ(m.submeshes.size(), 2u) << "wall and accent materials";
  }
}

// Sizes that twelve brick rows do not divide once read the brick shades past their end (the
// real city's 64-pixel walls; the address sanitizer preset catches any such read here), and
// pictures smaller than twelve pixels divided by zero.
TEST(CityTextures, WallPicturesOfEverySizeAreWholeAndOpaque) {
  for (const auto kind : {WallPicture::Brick, WallPicture::Concrete, WallPicture::Plaster, WallPicture::Office})
    for (const int size : {8, 13, 60, 64, 100, 128}) {
      const Picture p = MakeWallPicture(kind, 180, 90, 60, 7, size);
      ASSERT_EQ(p.size, size);
      ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(size * size * 4));
      for (std::size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << "size " << size;
    }
}

}  // namespace
}  // namespace rubble::content
