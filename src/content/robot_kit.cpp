// The future city's kit: brushed-metal towers wrapped in glass with neon trims, roofs that carry
// landing rings and antenna masts, hover cars with an under-glow, hexagonal landing pads and neon
// bollards along the kerbs.
#include <cmath>
#include <string>

#include "content/city_kit.h"
#include "content/mesh_builder.h"
#include "content/toon_assets.h"

namespace rubble::content {
namespace {

// Thin quads just outside the four side faces of a unit box.
void Band(MeshBuilder& b, float x0, float x1, float y0, float y1, std::size_t submesh, float out = 0.505f) {
  // The x range also serves as the z range of the two side faces, so the strip looks the same on
  // all four. The distance out must exceed the half width of the body behind it: the default 0.505
  // clears the 0.48 of a 0.96 box yet stays inside the fins, which reach 0.53.
  b.AddQuad({x0, y0, out}, {x1, y0, out}, {x1, y1, out}, {x0, y1, out}, {0, 0, 1}, submesh);
  b.AddQuad({x0, y0, -out}, {x1, y0, -out}, {x1, y1, -out}, {x0, y1, -out}, {0, 0, -1}, submesh);
  b.AddQuad({out, y0, x0}, {out, y0, x1}, {out, y1, x1}, {out, y1, x0}, {1, 0, 0}, submesh);
  b.AddQuad({-out, y0, x0}, {-out, y0, x1}, {-out, y1, x1}, {-out, y1, x0}, {-1, 0, 0}, submesh);
}

// Four corner fins that frame a piece.
void CornerFins(MeshBuilder& b, float y0, float y1) {
  // Fins are 0.1 thick, so they cover 0.43 to 0.53 from the centre and hide the ends of bands that
  // run into them.
  for (float x : {-0.48f, 0.48f})
    for (float z : {-0.48f, 0.48f}) b.AddBox({x, (y0 + y1) * 0.5f, z}, {0.1f, y1 - y0, 0.1f}, 0);
}

// Builds one piece in a cell from -0.5 to 0.5 in height, with the metal in sub-mesh 0 and the
// glowing or glass part in sub-mesh 1.
MeshData RobotPiece(PieceShape shape) {
  switch (shape) {
    case PieceShape::Block: {
      MeshBuilder b("robot_block", 2);
      b.AddBox({0, 0, 0}, {0.96f, 1, 0.96f}, 0);
      CornerFins(b, -0.5f, 0.5f);
      Band(b, -0.48f, 0.48f, 0.30f, 0.38f, 1);  // neon trim
      Band(b, -0.48f, 0.48f, -0.40f, -0.36f, 1);
      return b.Build();
    }
    case PieceShape::Window: {
      MeshBuilder b("robot_glass", 2);
      // A slim metal core behind a full-height glass skin.
      b.AddBox({0, 0, 0}, {0.9f, 1, 0.9f}, 0);
      CornerFins(b, -0.5f, 0.5f);
      // The glass stands 0.02 in front of the core, whose half width is 0.45, and ends at 0.43
      // where the fins begin.
      Band(b, -0.43f, 0.43f, -0.44f, 0.44f, 1, 0.47f);
      b.AddBox({0, 0.47f, 0}, {1.0f, 0.06f, 1.0f}, 0, false);  // floor slab edge
      return b.Build();
    }
    case PieceShape::Door: {
      MeshBuilder b("robot_portal", 2);
      b.AddBox({0, 0, 0}, {0.96f, 1, 0.96f}, 0);
      CornerFins(b, -0.5f, 0.5f);
      Band(b, -0.30f, 0.30f, -0.5f, 0.25f, 1);
      Band(b, -0.38f, 0.38f, 0.32f, 0.37f, 1);
      return b.Build();
    }
    case PieceShape::Roof: {
      MeshBuilder b("robot_roof", 2);
      b.AddBox({0, -0.1f, 0}, {0.96f, 0.8f, 0.96f}, 0);
      CornerFins(b, -0.5f, 0.34f);
      b.AddCylinder({0, 0.3f, 0}, 0.44f, 0.44f, 0.04f, 12, 0);   // landing deck
      b.AddCylinder({0, 0.34f, 0}, 0.36f, 0.36f, 0.015f, 12, 1);  // glowing ring
      // This metal disc tops out at 0.36, just above the glowing one at 0.355, so only a ring from
      // radius 0.28 to 0.36 still glows.
      b.AddCylinder({0, 0.34f, 0}, 0.28f, 0.28f, 0.02f, 12, 0);
      return b.Build();
    }
    case PieceShape::Spire: {
      MeshBuilder b("robot_mast", 2);
      b.AddBox({0, -0.3f, 0}, {0.96f, 0.4f, 0.96f}, 0);
      b.AddCylinder({0, -0.1f, 0}, 0.3f, 0.08f, 0.45f, 8, 0);
      b.AddCylinder({0, 0.35f, 0}, 0.05f, 0.02f, 0.15f, 6, 1);  // beacon
      // At this height the mast has narrowed to a radius of about 0.2, so the bars stick out some
      // 0.15 on each side.
      b.AddBox({0, 0.1f, 0}, {0.7f, 0.03f, 0.03f}, 1, false);
      b.AddBox({0, 0.1f, 0}, {0.03f, 0.03f, 0.7f}, 1, false);
      return b.Build();
    }
  }
  // A value outside the cases falls back to the block; that case returns, so the recursion ends
  // after one step.
  return RobotPiece(PieceShape::Block);
}

// Along +z, floating: the body's underside is at y = 0.
MeshData HoverCarMesh() {
  // Sub-meshes: 0 paint, 1 canopy, 2 under-glow, 3 lights. Numbers 1 to 3 follow the order of
  // carParts in RobotKit, so change both together.
  MeshBuilder b("hover_car", 4);
  b.AddBox({0, 0.45f, 0}, {1.9f, 0.5f, 4.0f}, 0);
  b.AddBox({0, 0.3f, 1.9f}, {1.5f, 0.3f, 0.5f}, 0);  // nose
  b.AddBox({0, 0.88f, -0.3f}, {1.4f, 0.4f, 2.0f}, 1);   // canopy
  b.AddBox({0, 0.14f, 0}, {1.6f, 0.06f, 3.4f}, 2);      // under-glow
  // The pods start at x = 0.925, inside the body's 0.95, so no gap shows.
  for (float x : {-1.05f, 1.05f}) b.AddBox({x, 0.45f, -1.2f}, {0.25f, 0.3f, 1.2f}, 0);  // side pods
  b.AddBox({-0.6f, 0.5f, 2.16f}, {0.5f, 0.08f, 0.04f}, 3, false);
  b.AddBox({0.6f, 0.5f, 2.16f}, {0.5f, 0.08f, 0.04f}, 3, false);
  b.AddBox({0, 0.55f, -2.02f}, {1.6f, 0.08f, 0.04f}, 3, false);
  return b.Build();
}

// Stacks hexagons so that the smaller top plate leaves the glow visible as a rim between radius
// 2.3 and 2.6. The plate ends at 0.49 and the bars of the letter start at 0.485, slightly sunk, so
// their missing undersides stay hidden.
MeshData LandingPadMesh() {
  MeshBuilder b("landing_pad", 2);
  b.AddCylinder({0, 0, 0}, 3.2f, 3.0f, 0.4f, 6, 0);
  b.AddCylinder({0, 0.4f, 0}, 2.6f, 2.6f, 0.05f, 6, 1);
  b.AddCylinder({0, 0.45f, 0}, 2.3f, 2.3f, 0.04f, 6, 0);
  b.AddBox({-0.6f, 0.5f, 0}, {0.25f, 0.03f, 1.6f}, 1, false);  // the "H"
  b.AddBox({0.6f, 0.5f, 0}, {0.25f, 0.03f, 1.6f}, 1, false);
  b.AddBox({0, 0.5f, 0}, {1.0f, 0.03f, 0.25f}, 1, false);
  return b.Build();
}

MeshData NeonBollardMesh() {
  MeshBuilder b("neon_bollard", 2);
  b.AddCylinder({0, 0, 0}, 0.18f, 0.12f, 3.2f, 6, 0);
  b.AddCylinder({0, 3.2f, 0}, 0.14f, 0.14f, 0.8f, 6, 1);
  return b.Build();
}

// Even variants get three shards, odd ones four, spread evenly around a taller middle crystal.
// They start at 0.5, inside the base that ends at 0.6, and shards with odd i are 2.7 tall instead
// of 2.2.
MeshData CrystalTreeMesh(int variant) {
  MeshBuilder b("crystal_tree", 2);
  b.AddCylinder({0, 0, 0}, 0.25f, 0.2f, 0.6f, 6, 0);
  const int shards = variant % 2 == 0 ? 3 : 4;
  for (int i = 0; i < shards; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(shards);
    b.AddCylinder({std::cos(a) * 0.4f, 0.5f, std::sin(a) * 0.4f}, 0.35f, 0.0f, 2.2f + 0.5f * static_cast<float>(i % 2), 4, 1);
  }
  b.AddCylinder({0, 0.5f, 0}, 0.45f, 0.0f, 3.4f, 5, 1);
  return b.Build();
}

}  // namespace

// The kit is built once, on the first call; later calls return the same object, so its users share
// the meshes and materials.
const CityKit& RobotKit() {
  static const CityKit kit = [] {
    CityKit k;
    // Needs the enum values to run from 0 without gaps, as the index doubles as the shape.
    for (int i = 0; i < kPieceShapeCount; ++i) k.pieces[static_cast<std::size_t>(i)] = Mesh::Create(RobotPiece(static_cast<PieceShape>(i)));
    static constexpr Color kWalls[] = {{0.56f, 0.60f, 0.66f, 1}, {0.30f, 0.33f, 0.40f, 1}, {0.80f, 0.83f, 0.88f, 1},
                                       {0.22f, 0.26f, 0.36f, 1}, {0.66f, 0.62f, 0.70f, 1}, {0.42f, 0.48f, 0.52f, 1}};
    int n = 0;
    for (Color c : kWalls) {
      auto m = MakeLit("robot_metal" + std::to_string(n++), c);
      k.walls.push_back(m);
    }
    auto glass = MakeGlow("robot_glass", {0.35f, 0.62f, 0.85f, 1}, 0.35f);
    auto cyan = MakeGlow("robot_neon_cyan", {0.20f, 0.95f, 1.0f, 1}, 1.6f);
    auto magenta = MakeGlow("robot_neon_magenta", {1.0f, 0.25f, 0.85f, 1}, 1.6f);
    auto amber = MakeGlow("robot_beacon", {1.0f, 0.55f, 0.15f, 1}, 2.0f);
    // One entry per case of RobotPiece, in the order of its switch; block and roof share the one
    // cyan material.
    k.accents = {cyan, glass, magenta, cyan, amber};
    k.nightGlow = {glass};
    k.floor = {MakeLit("robot_ground", {0.16f, 0.18f, 0.22f, 1}), MakeLit("robot_road", {0.10f, 0.11f, 0.14f, 1}),
               MakeLit("robot_walk", {0.38f, 0.41f, 0.47f, 1}), MakeGlow("robot_lane", {0.20f, 0.90f, 1.0f, 1}, 1.2f),
               MakeGlow("robot_plaza", {0.30f, 0.34f, 0.44f, 1}, 0.15f)};
    k.trees = {Mesh::Create(CrystalTreeMesh(0)), Mesh::Create(CrystalTreeMesh(1))};
    k.trunk = MakeLit("robot_tree_base", {0.3f, 0.32f, 0.38f, 1});
    k.leaves = {MakeGlow("robot_crystal0", {0.35f, 0.95f, 0.85f, 1}, 0.8f), MakeGlow("robot_crystal1", {0.75f, 0.45f, 1.0f, 1}, 0.8f)};
    k.car = Mesh::Create(HoverCarMesh());
    k.carParts = {MakeGlow("hover_canopy", {0.15f, 0.30f, 0.45f, 1}, 0.4f), MakeGlow("hover_glow", {0.3f, 0.9f, 1.0f, 1}, 2.0f),
                  MakeGlow("hover_lights", {1.0f, 0.95f, 0.9f, 1}, 1.5f)};
    static constexpr Color kPaints[] = {{0.92f, 0.93f, 0.96f, 1}, {0.15f, 0.16f, 0.20f, 1}, {0.85f, 0.20f, 0.35f, 1},
                                        {0.20f, 0.55f, 0.95f, 1}, {0.95f, 0.75f, 0.20f, 1}, {0.55f, 0.30f, 0.90f, 1}};
    n = 0;
    for (Color c : kPaints) k.carPaints.push_back(MakeLit("hover_paint" + std::to_string(n++), c));
    k.launchPad = Mesh::Create(LandingPadMesh());
    k.padMaterials = {MakeLit("landing_deck", {0.28f, 0.30f, 0.36f, 1}), MakeGlow("landing_marks", {0.2f, 1.0f, 0.6f, 1}, 1.6f)};
    k.lamp = Mesh::Create(NeonBollardMesh());
    // The order follows the bollard's sub-meshes. The tube uses the same magenta material as the
    // accents, so a change to it shows in both places.
    k.lampMaterials = {MakeLit("bollard_post", {0.25f, 0.27f, 0.32f, 1}), magenta};
    k.lightPool = Mesh::Create(LightPoolMesh(3.5f));
    k.lightPoolMaterial = Material::Create(ShaderKind::Additive, "robot_light_pool");
    k.lightPoolMaterial->SetColor({0.9f, 0.3f, 0.8f, 0.0f});
    return k;
  }();
  return kit;
}

}  // namespace rubble::content
