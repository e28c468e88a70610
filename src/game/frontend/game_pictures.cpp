/*
 * Makes the pictures that the menus show by posing small models and rendering them to pixels in
 * code. A public function such as City or Attack picks a texture name, a size and a maker
 * function, and Shared passes these to the UiSystem, which supplies the texture. The makers gather
 * PicturePart entries, each a mesh pointer with colours and an offset, and give them to
 * content::ModelPixels. The meshes must therefore stay alive and in place until that call returns.
 */
#include "game/frontend/game_pictures.h"

#include <cstdint>
#include <vector>

#include "content/city_kit.h"
#include "content/city_meshes.h"
#include "content/strike_meshes.h"
#include "content/ui_pictures.h"
#include "content/vehicle_meshes.h"
#include "platform/ui/ui_system.h"

namespace rubble::game_pictures {
namespace {

// Without a UiSystem the result is a default Picture and make is not called, so callers need no
// check of their own.
Picture Shared(const std::string& name, int width, int height, const std::function<std::vector<std::uint8_t>()>& make) {
  Picture p;
  if (UiSystem* ui = UiSystem::Find()) p.texture = ui->SharedTexture(name, width, height, make);
  return p;
}
Picture Shared(const std::string& name, int size, const std::function<std::vector<std::uint8_t>()>& make) {
  return Shared(name, size, size, make);
}

using content::PicturePart;

const Color kRocketBody{0.92f, 0.92f, 0.90f, 1}, kRocketTip{0.85f, 0.2f, 0.16f, 1}, kFlame{1.0f, 0.55f, 0.2f, 1};
const Color kGlass{0.45f, 0.7f, 0.9f, 1}, kDark{0.18f, 0.18f, 0.2f, 1};

}  // namespace

// Chooses the model by attack name, and an unknown name gets the missile, not an error. The
// branches add at most three meshes, within the four reserved; a branch that needs more must raise
// that number, or the pointers in parts would dangle.
std::vector<std::uint8_t> AttackPixels(const std::string& name) {
  std::vector<MeshData> meshes;
  std::vector<PicturePart> parts;
  // Meshes first (parts point into the list, so it must not grow after).
  meshes.reserve(4);
  if (name == "Helicopter") {
    meshes.push_back(content::HelicopterMesh());
    meshes.push_back(content::RotorMesh(4));
    parts.push_back({&meshes[0], {{0.30f, 0.52f, 0.30f, 1}, {0.15f, 0.15f, 0.16f, 1}, kGlass}, {}});
    // The rotor is radius 1: scaled to the cabin by moving its vertices.
    for (Vec3& p : meshes[1].positions) p = Vec3{p.x * 6.0f, p.y, p.z * 6.0f};
    parts.push_back({&meshes[1], {kDark}, {0, 2.4f, 0.5f}});
  } else if (name == "Aircraft") {
    meshes.push_back(content::JetMesh(0));
    parts.push_back({&meshes[0], {{0.72f, 0.76f, 0.80f, 1}, {0.90f, 0.30f, 0.22f, 1}, {0.35f, 0.55f, 0.8f, 1}, kFlame}, {}});
  } else if (name == "Spaceship") {
    meshes.push_back(content::SpaceShipMesh(1));
    parts.push_back({&meshes[0], {{0.85f, 0.85f, 0.90f, 1}, {0.20f, 0.40f, 0.90f, 1}, {0.55f, 0.85f, 1.0f, 1}, {0.4f, 0.9f, 1.0f, 1}}, {}});
  } else if (name == "Dragon") {
    meshes.push_back(content::DragonBodyMesh());
    meshes.push_back(content::DragonWingMesh(1));
    meshes.push_back(content::DragonWingMesh(-1));
    const Color scales{0.62f, 0.16f, 0.14f, 1}, belly{0.95f, 0.72f, 0.30f, 1};
    parts.push_back({&meshes[0], {scales, belly, {1.0f, 0.9f, 0.3f, 1}}, {}});
    parts.push_back({&meshes[1], {{0.84f, 0.22f, 0.19f, 1}, belly}, {0.8f, 1.2f, 1.0f}});
    parts.push_back({&meshes[2], {{0.84f, 0.22f, 0.19f, 1}, belly}, {-0.8f, 1.2f, 1.0f}});
  } else if (name == "Lightning") {
    meshes.push_back(content::BoltMesh());
    parts.push_back({&meshes[0], {{1.0f, 0.9f, 0.35f, 1}}, {}});
  } else if (name == "Tank") {
    const auto model = content::MachineModel::LightTank;
    meshes.push_back(content::MachineHullMesh(model));
    meshes.push_back(content::MachineTurretMesh(model));
    parts.push_back({&meshes[0], {content::MachinePaint(model), content::MachineAccent(model)}, {}});
    parts.push_back({&meshes[1], {content::MachinePaint(model), content::MachineAccent(model)}, content::MachineFrameOf(model).turretPivot});
  } else if (name == "Meteors") {
    meshes.push_back(content::MeteorMesh(3));
    meshes.push_back(content::MeteorMesh(8));
    // Shrinks the second meteor to 60 percent about its own origin, before its offset applies, so
    // its position in the picture does not depend on the scale.
    for (Vec3& p : meshes[1].positions) p = p * 0.6f;
    parts.push_back({&meshes[0], {{0.45f, 0.3f, 0.22f, 1}}, {}});
    parts.push_back({&meshes[1], {{0.58f, 0.38f, 0.26f, 1}}, {1.3f, 0.9f, -0.6f}});
  } else if (name == "Rockets") {
    meshes.push_back(content::RocketMesh());
    // The three parts share one mesh and differ only in offset, with the middle rocket 0.3 higher.
    // Comparing x with 0 is exact here because the values are literals.
    for (float x : {-0.45f, 0.0f, 0.45f}) parts.push_back({&meshes[0], {kRocketBody, kRocketTip, kFlame}, {x, x == 0 ? 0.3f : 0.0f, 0}});
  } else {
    // "Missile", "Heavy" and anything new: the missile the launchers fire, darker when heavy.
    meshes.push_back(content::MissileMesh());
    const Color body = name == "Heavy" ? Color{0.45f, 0.48f, 0.42f, 1} : kRocketBody;
    parts.push_back({&meshes[0], {body, kRocketTip, kFlame}, {}});
  }
  return content::ModelPixels(parts, kPortraitSize);
}

namespace {

std::vector<std::uint8_t> MachinePixels(int model) {
  // A model outside 0 to 3 falls back to 0, so 7 gives the same picture as 0, and the cast yields
  // no value beyond 3.
  const auto m = static_cast<content::MachineModel>(model < 0 || model > 3 ? 0 : model);
  const MeshData hull = content::MachineHullMesh(m), turret = content::MachineTurretMesh(m);
  const std::vector<PicturePart> parts = {
      {&hull, {content::MachinePaint(m), content::MachineAccent(m)}, {}},
      {&turret, {content::MachinePaint(m), content::MachineAccent(m)}, content::MachineFrameOf(m).turretPivot}};
  // The size must match the one Machine passes to Shared, twice the portrait size; change both
  // together.
  return content::ModelPixels(parts, kPortraitSize * 2);
}

// A corner of the city in its own kit: a slab of its ground, towers of its pieces in its wall
// colours, a tree and a car where the style has them.
std::vector<std::uint8_t> CityPixels(int mode) {
  // Mode 2 takes the robot kit, mode 3 the real one, and every other value the toon kit.
  const content::CityKit& kit = mode == 2 ? content::RobotKit() : mode == 3 ? content::RealKit() : content::ToonKit();
  // Kits may lack a material, so each colour comes with a fallback to use when the pointer is
  // null.
  auto colourOf = [](const std::shared_ptr<Material>& m, Color fallback) { return m ? m->GetColor() : fallback; };
  std::vector<PicturePart> parts;
  const MeshData ground = content::FlatRect(-5.5f, -4.0f, 5.5f, 3.5f);
  parts.push_back({&ground, {colourOf(kit.floor[content::kFloorGround], {0.4f, 0.6f, 0.35f, 1})}, {}});
  const MeshData road = content::FlatRect(-5.5f, 1.6f, 5.5f, 3.0f);
  // Lifted by 0.01 so that the road does not lie in the same plane as the ground beneath it.
  parts.push_back({&road, {colourOf(kit.floor[content::kFloorRoad], {0.3f, 0.3f, 0.32f, 1})}, {0, 0.01f, 0}});
  // Towers: x, z, width, depth, floors, wall colour.
  struct Tower {
    float x, z;
    int w, d, floors, colour;
  };
  const Tower towers[] = {{-3.2f, -1.4f, 2, 2, 4, 0}, {-0.4f, -2.0f, 2, 2, 7, 1}, {2.6f, -1.2f, 2, 2, 5, 2}, {0.9f, 0.2f, 1, 1, 2, 3}};
  // Returns null when the kit has no mesh for the shape.
  auto piece = [&](content::PieceShape shape) -> const MeshData* {
    const auto& mesh = kit.pieces[static_cast<std::size_t>(shape)];
    return mesh ? &mesh->Data() : nullptr;
  };
  for (const Tower& t : towers)
    for (int f = 0; f < t.floors; ++f)
      for (int i = 0; i < t.w; ++i)
        for (int k = 0; k < t.d; ++k) {
          // The top floor is tested first, so it is a roof even on a tower of one floor. Doors go
          // on the ground floor at i == 0 for every k, which gives a tower of depth 2 two of them.
          const bool top = f == t.floors - 1;
          const content::PieceShape shape = top ? content::PieceShape::Roof : f == 0 && i == 0 ? content::PieceShape::Door
                                                                                              : content::PieceShape::Window;
          const Color wall = colourOf(kit.walls.empty() ? nullptr : kit.Wall(t.colour), {0.8f, 0.8f, 0.8f, 1});
          const Color accent = colourOf(kit.Accent(shape), {0.4f, 0.6f, 0.8f, 1});
          // Pieces stand one unit apart and are centred on the tower's position. With x = -3.2 and
          // w = 2 they land at -3.7 and -2.7; with w = 1 the piece sits on x itself. Floor f is
          // centred at height f + 0.5.
          parts.push_back({piece(shape), {wall, accent},
                           {t.x + static_cast<float>(i) - 0.5f * static_cast<float>(t.w - 1), 0.5f + static_cast<float>(f),
                            t.z + static_cast<float>(k) - 0.5f * static_cast<float>(t.d - 1)}});
        }
  if (!kit.trees.empty() && kit.trees[0]) {
    const Color trunk = colourOf(kit.trunk, {0.45f, 0.3f, 0.2f, 1});
    const Color leaves = colourOf(kit.leaves.empty() ? nullptr : kit.leaves[0], {0.3f, 0.65f, 0.3f, 1});
    parts.push_back({&kit.trees[0]->Data(), {trunk, leaves}, {-4.6f, 0, 0.6f}});
    // A kit with a single tree shows that one twice.
    parts.push_back({&kit.trees[kit.trees.size() > 1 ? 1 : 0]->Data(), {trunk, leaves}, {4.4f, 0, 0.4f}});
  }
  if (kit.car) {
    // The body paint comes first, then one colour for each entry of carParts in order. A null
    // material still adds its fallback, so later colours keep their places.
    std::vector<Color> car{colourOf(kit.carPaints.empty() ? nullptr : kit.CarPaint(0), {0.85f, 0.2f, 0.2f, 1})};
    for (const auto& m : kit.carParts) car.push_back(colourOf(m, {0.2f, 0.2f, 0.2f, 1}));
    parts.push_back({&kit.car->Data(), car, {-1.2f, 0.02f, 2.3f}});
  }
  return content::ModelPixels(parts, kCityWidth, kCityHeight);
}

}  // namespace

Picture City(int mode) {
  // The raw mode is part of the name, so modes 0 and 1 use separate textures although both show
  // the toon kit.
  return Shared("city_" + std::to_string(mode), kCityWidth, kCityHeight, [mode] { return CityPixels(mode); });
}

Picture Coin() {
  return Shared("coin", kCoinSize, [] { return content::CoinPixels(kCoinSize); });
}

Picture Star(bool earned) {
  // The two looks need different names, since a texture is asked for by name.
  return Shared(earned ? "star" : "star_empty", kStarSize, [earned] { return content::StarPixels(kStarSize, earned); });
}

Picture Attack(const std::string& attackName) {
  // The maker borrows attackName by reference, so it may run only while this call lasts.
  return Shared("attack_" + attackName, kPortraitSize, [&attackName] { return AttackPixels(attackName); });
}

Picture Machine(int model) {
  return Shared("machine_" + std::to_string(model), kPortraitSize * 2, [model] { return MachinePixels(model); });
}

void Show(Image& image, const Picture& picture) {
  image.picture = picture;
  // White replaces any colour the image had before, so that the picture is not tinted by it.
  image.color = Color::White();
}

}  // namespace rubble::game_pictures
