#include "game/scenes/city/tank_attack.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/scenes/city/city_attacks.h"
#include "game/scenes/city/city_data.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/setup/tank_setup.h"
#include "platform/core/engine.h"

namespace rubble {
namespace {

// Road crossings of the city nearest to a point: where the tank mode places its vehicles.
std::vector<Vec3> RoadCrossingsNear(const CityLayout& city, Vec3 focus, std::size_t count) {
  std::vector<Vec3> crossings;
  const float pitch = city.blockSize + city.roadWidth;
  // Counting from 1 takes only crossings between blocks: 3 by 3 blocks give 4, and a single row
  // gives none.
  for (int i = 1; i < city.blocksX; ++i)
    for (int j = 1; j < city.blocksZ; ++j)
      crossings.push_back({-city.ExtentX() * 0.5f + city.roadWidth * 0.5f + pitch * static_cast<float>(i), 0.3f,
                           -city.ExtentZ() * 0.5f + city.roadWidth * 0.5f + pitch * static_cast<float>(j)});
  std::sort(crossings.begin(), crossings.end(), [&](Vec3 a, Vec3 b) { return Vec3::Distance(a, focus) < Vec3::Distance(b, focus); });
  // Fewer crossings than asked for are all returned.
  if (crossings.size() > count) crossings.resize(count);
  return crossings;
}

}  // namespace

void AddCityTankLauncher(CityAttackContext& ctx) {
  SceneObject& launcher = CreateTankLauncher(ctx.engine);
  if (ctx.hudOptions) SetHudLauncher(*ctx.hudOptions, kTankAttackIndex, launcher);
}

void AddCityTankAttack(CityAttackContext& ctx) {
  if (!ctx.hud) return;
  SceneObject* launcher = ctx.hud->launchers.size() > static_cast<std::size_t>(kTankAttackIndex)
                              ? ctx.hud->launchers[static_cast<std::size_t>(kTankAttackIndex)].Get()
                              : nullptr;
  if (!launcher) return;
  Vec3 middle;
  for (const BuildingPlan& b : ctx.level.buildings) middle += ctx.layout.LotCenter(b.blockX, b.blockZ, b.slot);
  if (!ctx.level.buildings.empty()) middle = middle / static_cast<float>(ctx.level.buildings.size());
  SceneObject& parent = ctx.cityRoot ? *ctx.cityRoot : ctx.templates;
  std::vector<Handle<SceneObject>> spawns = MakeSpawnPoints(ctx.engine, parent, RoadCrossingsNear(ctx.layout, middle, 4), middle);
  // Facing the buildings straight on pointed the vehicles across the corner of a block, so
  // driving ahead ran them off the road into the first building: they face down the road
  // that leads most directly toward the buildings instead.
  for (const Handle<SceneObject>& spawn : spawns) {
    Transform& t = spawn->GetTransform();
    const Vec3 toward = middle - t.Position();
    const Vec3 road = std::fabs(toward.x) >= std::fabs(toward.z) ? Vec3{toward.x >= 0 ? 1.0f : -1.0f, 0, 0}
                                                                  : Vec3{0, 0, toward.z >= 0 ? 1.0f : -1.0f};
    t.SetRotation(Quat::LookRotation(road, Vec3::Up()));
  }
  BuildTankAttack(ctx.engine, {*launcher, ctx.templates, ctx.cameraRig, spawns, *ctx.hud});
}

}  // namespace rubble
