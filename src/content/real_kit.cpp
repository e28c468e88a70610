// The realistic city's kit: walls of brick, concrete, plaster and office glass (generated
// pictures), framed windows with sills, shop fronts with awnings, flat roofs with plant rooms and
// water tanks, pitched tile roofs; sedans on four wheels, lamp posts with an arm, leafy and
// conifer trees, concrete launch platforms.
#include <cmath>
#include <string>

#include "content/city_kit.h"
#include "content/mesh_builder.h"
#include "content/toon_assets.h"

namespace rubble::content {
namespace {

// One framed window on each side face, centred at (u, v) of the face, w x h.
void Windows(MeshBuilder& b, float u, float v, float w, float h, std::size_t glass) {
  const float o = 0.503f;
  const float x0 = u - w * 0.5f, x1 = u + w * 0.5f, y0 = v - h * 0.5f, y1 = v + h * 0.5f;
  b.AddQuad({x0, y0, o}, {x1, y0, o}, {x1, y1, o}, {x0, y1, o}, {0, 0, 1}, glass);
  b.AddQuad({x0, y0, -o}, {x1, y0, -o}, {x1, y1, -o}, {x0, y1, -o}, {0, 0, -1}, glass);
  b.AddQuad({o, y0, x0}, {o, y0, x1}, {o, y1, x1}, {o, y1, x0}, {1, 0, 0}, glass);
  b.AddQuad({-o, y0, x0}, {-o, y0, x1}, {-o, y1, x1}, {-o, y1, x0}, {-1, 0, 0}, glass);
  // Sills under them, part of the wall.
  b.AddBox({u, y0 - 0.02f, 0.52f}, {w + 0.06f, 0.04f, 0.05f}, 0, false);
  b.AddBox({u, y0 - 0.02f, -0.52f}, {w + 0.06f, 0.04f, 0.05f}, 0, false);
  b.AddBox({0.52f, y0 - 0.02f, u}, {0.05f, 0.04f, w + 0.06f}, 0, false);
  b.AddBox({-0.52f, y0 - 0.02f, u}, {0.05f, 0.04f, w + 0.06f}, 0, false);
}

MeshData RealPiece(PieceShape shape) {
  switch (shape) {
    case PieceShape::Block: {
      MeshBuilder b("real_block", 2);
      b.AddBox({0, 0, 0}, {1, 1, 1}, 0);
      b.AddBox({0, 0.44f, 0}, {1.04f, 0.06f, 1.04f}, 1, false);  // stone cornice
      return b.Build();
    }
    case PieceShape::Window: {
      MeshBuilder b("real_window", 2);
      b.AddBox({0, 0, 0}, {1, 1, 1}, 0);
      Windows(b, -0.22f, 0.02f, 0.26f, 0.44f, 1);
      Windows(b, 0.22f, 0.02f, 0.26f, 0.44f, 1);
      return b.Build();
    }
    case PieceShape::Door: {
      MeshBuilder b("real_shop", 2);
      b.AddBox({0, 0, 0}, {1, 1, 1}, 0);
      Windows(b, 0, -0.16f, 0.8f, 0.56f, 1);                           // shop window
      b.AddBox({0, 0.2f, 0.55f}, {0.9f, 0.05f, 0.1f}, 0, false);      // awnings
      b.AddBox({0, 0.2f, -0.55f}, {0.9f, 0.05f, 0.1f}, 0, false);
      b.AddBox({0.55f, 0.2f, 0}, {0.1f, 0.05f, 0.9f}, 0, false);
      b.AddBox({-0.55f, 0.2f, 0}, {0.1f, 0.05f, 0.9f}, 0, false);
      return b.Build();
    }
    case PieceShape::Roof: {
      MeshBuilder b("real_roof", 2);
      b.AddBox({0, -0.1f, 0}, {1, 0.8f, 1}, 0);
      Windows(b, 0, -0.12f, 0.5f, 0.34f, 1);
      b.AddBox({0, 0.31f, 0}, {0.98f, 0.02f, 0.98f}, 1, false);       // tar roof
      b.AddBox({0, 0.36f, 0.47f}, {1, 0.1f, 0.06f}, 0, false);        // parapet
      b.AddBox({0, 0.36f, -0.47f}, {1, 0.1f, 0.06f}, 0, false);
      b.AddBox({0.47f, 0.36f, 0}, {0.06f, 0.1f, 0.88f}, 0, false);
      b.AddBox({-0.47f, 0.36f, 0}, {0.06f, 0.1f, 0.88f}, 0, false);
      b.AddBox({0.15f, 0.4f, -0.1f}, {0.3f, 0.16f, 0.22f}, 0, false);  // plant room
      b.AddCylinder({-0.2f, 0.32f, 0.18f}, 0.1f, 0.1f, 0.2f, 8, 1);   // water tank
      return b.Build();
    }
    case PieceShape::Spire: {
      MeshBuilder b("real_gable", 2);
      b.AddBox({0, -0.25f, 0}, {1, 0.5f, 1}, 0);
      Windows(b, 0, -0.25f, 0.4f, 0.28f, 1);
      // A pitched roof along x: two slopes and two gable ends.
      const float y0 = 0.0f, y1 = 0.45f, e = 0.54f;
      const Vec3 nPos = Vec3{0, 1, 0.9f}.Normalized(), nNeg = Vec3{0, 1, -0.9f}.Normalized();
      b.AddQuad({-e, y0, e}, {e, y0, e}, {e, y1, 0}, {-e, y1, 0}, nPos, 1);
      b.AddQuad({-e, y0, -e}, {e, y0, -e}, {e, y1, 0}, {-e, y1, 0}, nNeg, 1);
      b.AddTriangle({0.5f, y0, -0.5f}, {0.5f, y0, 0.5f}, {0.5f, y1, 0}, {1, 0, 0}, 0);
      b.AddTriangle({-0.5f, y0, -0.5f}, {-0.5f, y0, 0.5f}, {-0.5f, y1, 0}, {-1, 0, 0}, 0);
      b.AddBox({0.25f, 0.4f, 0.2f}, {0.1f, 0.25f, 0.1f}, 0, false);  // chimney
      return b.Build();
    }
  }
  return RealPiece(PieceShape::Block);
}

// Sedan along +z, ground at y = 0. Sub-meshes: 0 paint, 1 glass, 2 tyres, 3 lights.
MeshData SedanMesh() {
  MeshBuilder b("sedan", 4);
  b.AddBox({0, 0.55f, 0}, {1.78f, 0.5f, 4.5f}, 0);           // body
  b.AddBox({0, 0.98f, -0.2f}, {1.6f, 0.42f, 2.2f}, 1);        // glasshouse
  b.AddBox({0, 1.2f, -0.2f}, {1.52f, 0.04f, 1.9f}, 0, false);  // roof
  b.AddBox({0, 0.84f, 1.55f}, {1.7f, 0.08f, 1.3f}, 0, false);  // bonnet
  // Wheels: cylinders along x (the placement turns y into x).
  for (float z : {-1.45f, 1.45f}) {
    for (float side : {-1.0f, 1.0f}) {
      b.SetTransform(Mat4::Translate({side * 0.78f, 0.34f, z}) * Mat4::Rotate(Quat::Euler(0, 0, 90)));
      b.AddCylinder({0, -0.12f, 0}, 0.34f, 0.34f, 0.24f, 10, 2);
    }
  }
  b.SetTransform(Mat4::Identity());
  b.AddBox({-0.62f, 0.66f, 2.26f}, {0.34f, 0.12f, 0.04f}, 3, false);
  b.AddBox({0.62f, 0.66f, 2.26f}, {0.34f, 0.12f, 0.04f}, 3, false);
  return b.Build();
}

// Post, arm over the road and the lamp head. Sub-meshes: 0 post, 1 lamp. Arm along +z.
MeshData LampPostMesh() {
  MeshBuilder b("lamp_post", 2);
  b.AddCylinder({0, 0, 0}, 0.14f, 0.09f, 6.0f, 8, 0);
  b.AddBox({0, 5.95f, 0.9f}, {0.1f, 0.1f, 1.8f}, 0);
  b.AddBox({0, 5.8f, 1.7f}, {0.36f, 0.14f, 0.7f}, 0);
  b.AddBox({0, 5.71f, 1.7f}, {0.3f, 0.04f, 0.6f}, 1, false);
  return b.Build();
}

// A broad leafy tree (variant 0) or a conifer (variant 1): trunk, then the crown.
MeshData RealTreeMesh(int variant) {
  MeshBuilder b("real_tree", 2);
  if (variant % 2 == 0) {
    b.AddCylinder({0, 0, 0}, 0.26f, 0.18f, 2.2f, 7, 0);
    b.AddCylinder({0, 1.8f, 0}, 1.1f, 1.9f, 1.1f, 9, 1);
    b.AddCylinder({0, 2.9f, 0}, 1.9f, 1.5f, 1.0f, 9, 1);
    b.AddCylinder({0, 3.9f, 0}, 1.5f, 0.4f, 1.0f, 9, 1);
  } else {
    b.AddCylinder({0, 0, 0}, 0.22f, 0.15f, 1.2f, 6, 0);
    for (int i = 0; i < 4; ++i) {
      const float y = 0.9f + 1.05f * static_cast<float>(i);
      b.AddCylinder({0, y, 0}, 1.5f - 0.3f * static_cast<float>(i), 0.0f, 1.6f, 9, 1);
    }
  }
  return b.Build();
}

MeshData PlatformMesh() {
  MeshBuilder b("launch_platform", 2);
  b.AddBox({0, 0.3f, 0}, {5.0f, 0.6f, 5.0f}, 0);
  b.AddBox({0, 0.62f, 0}, {4.2f, 0.04f, 4.2f}, 1, false);
  b.AddBox({0, 1.2f, -1.2f}, {1.6f, 1.2f, 1.0f}, 0);
  return b.Build();
}

}  // namespace

const CityKit& RealKit() {
  static const CityKit kit = [] {
    CityKit k;
    for (int i = 0; i < kPieceShapeCount; ++i) k.pieces[static_cast<std::size_t>(i)] = Mesh::Create(RealPiece(static_cast<PieceShape>(i)));
    struct Wall {
      WallPicture kind;
      std::uint8_t r, g, b;
    };
    static constexpr Wall kWalls[] = {{WallPicture::Brick, 150, 72, 52},    {WallPicture::Concrete, 168, 166, 160},
                                      {WallPicture::Plaster, 214, 200, 172}, {WallPicture::Brick, 118, 80, 62},
                                      {WallPicture::Office, 96, 110, 126},   {WallPicture::Concrete, 140, 136, 126},
                                      {WallPicture::Plaster, 190, 178, 160}, {WallPicture::Brick, 170, 112, 84}};
    std::uint32_t seed = 1;
    for (const Wall& w : kWalls) {
      auto m = MakeLit("real_wall" + std::to_string(seed), Color::White());
      k.walls.push_back(m);
      k.pictures.push_back({m, MakeWallPicture(w.kind, w.r, w.g, w.b, seed++)});
    }
    auto glass = MakeGlow("real_window", {0.22f, 0.27f, 0.32f, 1}, 0.05f);
    auto stone = MakeLit("real_stone", {0.78f, 0.76f, 0.70f, 1});
    auto shop = MakeGlow("real_shop_glass", {0.30f, 0.36f, 0.40f, 1}, 0.1f);
    auto tar = MakeLit("real_tar", {0.26f, 0.26f, 0.27f, 1});
    auto tiles = MakeLit("real_tiles", {0.55f, 0.26f, 0.20f, 1});
    k.accents = {stone, glass, shop, tar, tiles};
    // Roof and gable pieces carry windows on the tar/tile sub-mesh's neighbours: only the
    // glass of window and shop pieces lights up at night.
    k.nightGlow = {glass, shop};
    k.floor = {MakeLit("real_grass", {0.30f, 0.45f, 0.22f, 1}), MakeLit("real_asphalt", {0.20f, 0.20f, 0.22f, 1}),
               MakeLit("real_pavement", {0.62f, 0.61f, 0.58f, 1}), MakeLit("real_lane", {0.92f, 0.92f, 0.90f, 1}),
               MakeLit("real_paving", {0.55f, 0.52f, 0.48f, 1})};
    k.trees = {Mesh::Create(RealTreeMesh(0)), Mesh::Create(RealTreeMesh(1))};
    k.trunk = MakeLit("real_bark", {0.32f, 0.24f, 0.18f, 1});
    k.leaves = {MakeLit("real_leaves", {0.22f, 0.40f, 0.16f, 1}), MakeLit("real_needles", {0.14f, 0.30f, 0.18f, 1})};
    k.car = Mesh::Create(SedanMesh());
    k.carParts = {MakeLit("sedan_glass", {0.10f, 0.13f, 0.16f, 1}), MakeLit("sedan_tyre", {0.08f, 0.08f, 0.09f, 1}),
                  MakeGlow("sedan_lights", {1.0f, 0.96f, 0.85f, 1}, 1.0f)};
    static constexpr Color kPaints[] = {{0.75f, 0.76f, 0.78f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.55f, 0.08f, 0.10f, 1},
                                        {0.16f, 0.24f, 0.42f, 1}, {0.90f, 0.90f, 0.88f, 1}, {0.30f, 0.34f, 0.30f, 1}};
    int n = 0;
    for (Color c : kPaints) k.carPaints.push_back(MakeLit("sedan_paint" + std::to_string(n++), c));
    k.launchPad = Mesh::Create(PlatformMesh());
    k.padMaterials = {MakeLit("platform_concrete", {0.50f, 0.50f, 0.48f, 1}), MakeGlow("platform_marks", {0.95f, 0.80f, 0.15f, 1}, 0.6f)};
    k.lamp = Mesh::Create(LampPostMesh());
    auto lampHead = MakeGlow("lamp_head", {1.0f, 0.85f, 0.55f, 1}, 0.2f);
    k.lampMaterials = {MakeLit("lamp_post", {0.22f, 0.24f, 0.25f, 1}), lampHead};
    k.nightGlow.push_back(lampHead);
    k.lightPool = Mesh::Create(LightPoolMesh(4.0f));
    k.lightPoolMaterial = Material::Create(ShaderKind::Additive, "real_light_pool");
    k.lightPoolMaterial->SetColor({1.0f, 0.78f, 0.45f, 0.0f});
    return k;
  }();
  return kit;
}

}  // namespace rubble::content
