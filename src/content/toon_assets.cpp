/*
 * Builds the toon city's shared meshes and materials, plus helpers that make single materials and
 * pick car paints. ToonAssets::Get fills one function-local static on its first call, using
 * MakeLit and MakeGlow for the materials, and later calls return the same object. Accent then only
 * chooses among the materials already stored there.
 */
#include "content/toon_assets.h"

namespace rubble::content {

std::shared_ptr<Material> MakeLit(const std::string& name, Color color) {
  auto m = Material::Create(ShaderKind::Lit, name);
  m->SetColor(color);
  return m;
}

// Starts from MakeLit, so the base colour stays at full strength and `glow` scales the emission
// alone.
std::shared_ptr<Material> MakeGlow(const std::string& name, Color color, float glow) {
  auto m = MakeLit(name, color);
  m->EnableKeyword("_EMISSION");
  // For the glass, a glow of 0.25 turns the blue of 0.86 into an emission of about 0.215.
  m->SetColor("_EmissionColor", color * glow);
  return m;
}

Color CarPaint(int index) {
  static constexpr Color kPaints[] = {{0.90f, 0.22f, 0.20f, 1}, {0.18f, 0.45f, 0.88f, 1}, {0.98f, 0.80f, 0.18f, 1},
                                      {0.95f, 0.95f, 0.95f, 1}, {0.20f, 0.70f, 0.45f, 1}, {0.60f, 0.30f, 0.75f, 1}};
  constexpr int n = static_cast<int>(sizeof(kPaints) / sizeof(kPaints[0]));
  // The remainder of a negative number is negative in C++, so n is added before the second
  // remainder. Index -1 gives -1 + 6 = 5, the last paint, and index 7 gives 1.
  return kPaints[((index % n) + n) % n];
}

// Returns a reference to the stored pointer, valid as long as this ToonAssets object. Block, and a
// value outside the enum, fall through to the band material.
const std::shared_ptr<Material>& ToonAssets::Accent(PieceShape shape) const {
  switch (shape) {
    case PieceShape::Window: return glass;
    case PieceShape::Door: return door;
    case PieceShape::Roof: return roof;
    case PieceShape::Spire: return spire;
    case PieceShape::Block: break;
  }
  return band;
}

const ToonAssets& ToonAssets::Get() {
  static const ToonAssets assets = [] {
    ToonAssets a;
    // The loop index is cast to the shape, so pieces[i] holds the mesh of the shape whose value is
    // i. This relies on the shapes being numbered from 0 without gaps.
    for (int i = 0; i < kPieceShapeCount; ++i) a.pieces[static_cast<std::size_t>(i)] = Mesh::Create(PieceMesh(static_cast<PieceShape>(i)));
    a.car = Mesh::Create(CarMesh());
    a.missile = Mesh::Create(MissileMesh());
    a.launchPad = Mesh::Create(LaunchPadMesh());
    a.trees = {Mesh::Create(TreeMesh(0)), Mesh::Create(TreeMesh(1))};
    a.meteors = {Mesh::Create(MeteorMesh(7)), Mesh::Create(MeteorMesh(23))};
    a.unitQuad = Mesh::Create(FlatRect(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f));

    // The array takes its size from kWallColours, so surplus colours fail to compile, but raising
    // the count without adding colours leaves the last walls with a default colour.
    static constexpr Color kWalls[kWallColours] = {
        {0.96f, 0.62f, 0.45f, 1}, {0.99f, 0.86f, 0.55f, 1}, {0.55f, 0.78f, 0.90f, 1}, {0.93f, 0.93f, 0.88f, 1},
        {0.80f, 0.55f, 0.75f, 1}, {0.62f, 0.85f, 0.62f, 1}, {0.98f, 0.72f, 0.72f, 1}, {0.70f, 0.72f, 0.82f, 1}};
    for (int i = 0; i < kWallColours; ++i)
      a.walls[static_cast<std::size_t>(i)] = MakeLit("wall" + std::to_string(i), kWalls[i]);
    a.glass = MakeGlow("glass", {0.42f, 0.66f, 0.86f, 1}, 0.25f);
    a.door = MakeLit("door", {0.40f, 0.28f, 0.22f, 1});
    a.roof = MakeLit("roof", {0.55f, 0.56f, 0.60f, 1});
    a.spire = MakeLit("spire", {0.82f, 0.30f, 0.26f, 1});
    a.band = MakeLit("band", {0.98f, 0.97f, 0.94f, 1});
    a.grass = MakeLit("grass", palette::kGrass);
    a.road = MakeLit("road", palette::kRoad);
    a.roadLine = MakeGlow("road_line", palette::kLine, 0.2f);
    a.sidewalk = MakeLit("sidewalk", palette::kSidewalk);
    a.plaza = MakeLit("plaza", palette::kPlaza);
    a.water = MakeLit("water", {0.35f, 0.62f, 0.86f, 1});
    a.trunk = MakeLit("trunk", {0.50f, 0.34f, 0.22f, 1});
    a.leaves = {MakeLit("leaves0", {0.25f, 0.62f, 0.30f, 1}), MakeLit("leaves1", {0.46f, 0.72f, 0.24f, 1})};
    a.carGlass = MakeLit("car_glass", {0.20f, 0.28f, 0.38f, 1});
    a.tyre = MakeLit("tyre", {0.12f, 0.12f, 0.13f, 1});
    a.carLight = MakeGlow("car_light", {1.0f, 0.95f, 0.75f, 1}, 1.0f);
    a.padBase = MakeLit("pad_base", {0.36f, 0.38f, 0.42f, 1});
    a.padLight = MakeGlow("pad_light", {1.0f, 0.55f, 0.15f, 1}, 1.2f);
    a.nozzle = MakeLit("nozzle", {0.22f, 0.22f, 0.24f, 1});
    // Dust and smoke are created directly because MakeLit fixes the shader to Lit, while these two
    // need the transparent one for their alpha of 0.8 and 0.7.
    a.dust = Material::Create(ShaderKind::Transparent, "dust");
    a.dust->SetColor({0.80f, 0.74f, 0.64f, 0.8f});
    a.smoke = Material::Create(ShaderKind::Transparent, "smoke");
    a.smoke->SetColor({0.30f, 0.30f, 0.32f, 0.7f});
    return a;
  }();
  return assets;
}

}  // namespace rubble::content
