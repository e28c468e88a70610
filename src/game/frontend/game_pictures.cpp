#include "game/frontend/game_pictures.h"

#include <cstdint>
#include <vector>

#include "content/strike_meshes.h"
#include "content/ui_pictures.h"
#include "content/vehicle_meshes.h"
#include "platform/ui/ui_system.h"

namespace rubble::game_pictures {
namespace {

Picture Shared(const std::string& name, int size, const std::function<std::vector<std::uint8_t>()>& make) {
  Picture p;
  if (UiSystem* ui = UiSystem::Find()) p.texture = ui->SharedTexture(name, size, size, make);
  return p;
}

using content::PicturePart;

const Color kRocketBody{0.92f, 0.92f, 0.90f, 1}, kRocketTip{0.85f, 0.2f, 0.16f, 1}, kFlame{1.0f, 0.55f, 0.2f, 1};
const Color kGlass{0.45f, 0.7f, 0.9f, 1}, kDark{0.18f, 0.18f, 0.2f, 1};

}  // namespace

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
    meshes.push_back(content::ShellMesh());
    parts.push_back({&meshes[0], {{0.45f, 0.3f, 0.22f, 1}}, {}});
    parts.push_back({&meshes[0], {{0.55f, 0.36f, 0.25f, 1}}, {0.35f, 0.25f, -0.1f}});
  } else if (name == "Rockets") {
    meshes.push_back(content::RocketMesh());
    for (float x : {-0.45f, 0.0f, 0.45f}) parts.push_back({&meshes[0], {kRocketBody, kRocketTip, kFlame}, {x, x == 0 ? 0.3f : 0.0f, 0}});
  } else {
    // "Missile", "Heavy" and anything new: the rocket the launchers fire, darker when heavy.
    meshes.push_back(content::RocketMesh());
    const Color body = name == "Heavy" ? Color{0.45f, 0.48f, 0.42f, 1} : kRocketBody;
    parts.push_back({&meshes[0], {body, kRocketTip, kFlame}, {}});
  }
  return content::ModelPixels(parts, kPortraitSize);
}

namespace {

std::vector<std::uint8_t> MachinePixels(int model) {
  const auto m = static_cast<content::MachineModel>(model < 0 || model > 3 ? 0 : model);
  const MeshData hull = content::MachineHullMesh(m), turret = content::MachineTurretMesh(m);
  const std::vector<PicturePart> parts = {
      {&hull, {content::MachinePaint(m), content::MachineAccent(m)}, {}},
      {&turret, {content::MachinePaint(m), content::MachineAccent(m)}, content::MachineFrameOf(m).turretPivot}};
  return content::ModelPixels(parts, kPortraitSize * 2);
}

}  // namespace

Picture Coin() {
  return Shared("coin", kCoinSize, [] { return content::CoinPixels(kCoinSize); });
}

Picture Star(bool earned) {
  return Shared(earned ? "star" : "star_empty", kStarSize, [earned] { return content::StarPixels(kStarSize, earned); });
}

Picture Attack(const std::string& attackName) {
  return Shared("attack_" + attackName, kPortraitSize, [&attackName] { return AttackPixels(attackName); });
}

Picture Machine(int model) {
  return Shared("machine_" + std::to_string(model), kPortraitSize * 2, [model] { return MachinePixels(model); });
}

void Show(Image& image, const Picture& picture) {
  image.picture = picture;
  image.color = Color::White();
}

}  // namespace rubble::game_pictures
