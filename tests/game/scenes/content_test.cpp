// The procedural meshes of the city: valid arrays, and every triangle's front facing the way its
// normal points (a wrong winding is invisible in data but culls the face away on screen).
#include <gtest/gtest.h>

#include <algorithm>

#include "content/city_kit.h"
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

// What a floor rectangle keeps of itself under higher ones: at sample points of a grid, a point
// of r lies in exactly one part when no cover holds it, and in none when one does.
TEST(CityMeshes, UncoveredPartsAreWhatNoCoverHides) {
  const FloorArea r{0, 0, 10, 8};
  struct Case {
    const char* name;
    std::vector<FloorArea> covers;
    std::size_t parts;
  } cases[] = {
      {"no cover", {}, 1},
      {"a hole in the middle", {{4, 3, 6, 5}}, 4},
      {"a cover over all of it and past it", {{-1, -1, 11, 9}}, 0},
      {"a cover past one side", {{8, -5, 20, 20}}, 1},
      {"a cover inside another, and a copy of it", {{2, 2, 8, 6}, {3, 3, 4, 4}, {2, 2, 8, 6}}, 4},
      {"two covers side by side", {{0, 2, 5, 4}, {5, 2, 10, 4}}, 2},
      {"a cover that misses", {{20, 20, 30, 30}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FloorArea> parts = UncoveredParts(r, c.covers);
    EXPECT_EQ(parts.size(), c.parts);
    for (float z = 0.05f; z < r.z1; z += 0.1f) {
      for (float x = 0.05f; x < r.x1; x += 0.1f) {
        auto in = [&](const FloorArea& a) { return x > a.x0 && x < a.x1 && z > a.z0 && z < a.z1; };
        const bool hidden = std::any_of(c.covers.begin(), c.covers.end(), in);
        ASSERT_EQ(std::count_if(parts.begin(), parts.end(), in), hidden ? 0 : 1) << x << ", " << z;
      }
    }
  }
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

// Every city's kit: meshes face outward, pieces fill the unit box their collider uses and carry a
// material for each sub-mesh, cars and lamps have the materials their sub-meshes need.
TEST(CityKits, EveryStyleHasCompleteValidMeshesAndMaterials) {
  struct Case {
    const char* name;
    const CityKit& (*kit)();
  };
  for (const Case& c : {Case{"toon", ToonKit}, Case{"robot", RobotKit}, Case{"real", RealKit}}) {
    SCOPED_TRACE(c.name);
    const CityKit& k = c.kit();
    for (int s = 0; s < kPieceShapeCount; ++s) {
      ASSERT_TRUE(k.pieces[static_cast<std::size_t>(s)]);
      const MeshData& m = k.pieces[static_cast<std::size_t>(s)]->Data();
      ExpectOutwardAndValid(m);
      // Within its collider's unit box, give or take sills, awnings and roof-top things.
      EXPECT_GE(m.bounds.Min().y, -0.5f - 1e-4f) << m.name << ": never into the piece below";
      EXPECT_LE(m.bounds.Max().y, 0.55f) << m.name;
      EXPECT_LE(m.bounds.Size().x, 1.2f + 1e-3f) << m.name;
      EXPECT_LE(m.bounds.Size().z, 1.2f + 1e-3f) << m.name;
      EXPECT_EQ(m.submeshes.size(), 2u) << m.name;
      EXPECT_TRUE(k.accents[static_cast<std::size_t>(s)]) << m.name;
    }
    EXPECT_FALSE(k.walls.empty());
    for (const auto& f : k.floor) EXPECT_TRUE(f);
    ASSERT_TRUE(k.car);
    ExpectOutwardAndValid(k.car->Data());
    EXPECT_EQ(k.car->Data().submeshes.size(), 1 + k.carParts.size()) << "paint plus one material per part";
    EXPECT_FALSE(k.carPaints.empty());
    ASSERT_TRUE(k.launchPad);
    ExpectOutwardAndValid(k.launchPad->Data());
    EXPECT_EQ(k.launchPad->Data().submeshes.size(), k.padMaterials.size());
    for (const auto& t : k.trees) {
      ExpectOutwardAndValid(t->Data());
      EXPECT_EQ(t->Data().submeshes.size(), 2u);
    }
    if (k.lamp) {
      ExpectOutwardAndValid(k.lamp->Data());
      EXPECT_EQ(k.lamp->Data().submeshes.size(), k.lampMaterials.size());
      EXPECT_TRUE(k.lightPool);
      EXPECT_TRUE(k.lightPoolMaterial);
    }
  }
  EXPECT_FALSE(RealKit().pictures.empty()) << "the realistic walls are generated pictures";
}

TEST(WallPictures, SameSeedSamePictureAndEachKindLooksItsOwn) {
  const WallPicture kinds[] = {WallPicture::Brick, WallPicture::Concrete, WallPicture::Plaster, WallPicture::Office};
  std::vector<Picture> pictures;
  for (WallPicture kind : kinds) {
    const Picture a = MakeWallPicture(kind, 150, 90, 70, 3);
    const Picture b = MakeWallPicture(kind, 150, 90, 70, 3);
    ASSERT_EQ(a.size, 64);
    ASSERT_EQ(a.rgba.size(), 64u * 64u * 4u);
    EXPECT_EQ(a.rgba, b.rgba) << "deterministic";
    EXPECT_NE(a.rgba, MakeWallPicture(kind, 150, 90, 70, 4).rgba) << "the seed varies it";
    for (std::size_t i = 3; i < a.rgba.size(); i += 4) ASSERT_EQ(a.rgba[i], 255) << "opaque";
    pictures.push_back(a);
  }
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i].rgba, pictures[j].rgba) << i << " vs " << j;
  // Brick has mortar: light lines between darker bricks.
  const Picture brick = pictures[0];
  int light = 0;
  for (std::size_t i = 0; i < brick.rgba.size(); i += 4) light += brick.rgba[i + 2] > 150 ? 1 : 0;
  EXPECT_GT(light, 64 * 4) << "mortar lines";
  EXPECT_LT(light, 64 * 64 / 2) << "mostly brick";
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
