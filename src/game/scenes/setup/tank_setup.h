#pragma once
// Builds the ground attack of a city: the tank of the machine the player chose, the soldier,
// their shells and rockets, the on-screen driving controls and exit buttons, the two type
// buttons over the attack bar's slot, and the TankandRPG launcher that ties them together.
// Takes what it needs as parameters, so any city can call it:
//
//   SceneObject& tank = CreateTankLauncher(engine);          // before the HUD is built
//   options.launchers[kTankAttackIndex] = tank;              // the HUD's "Tank" slot
//   const GameplayHud hud = BuildGameplayHud(engine, options);
//   BuildTankAttack(engine, {tank, templates, rig, spawnPoints, hud});
#include <vector>

#include "platform/core/handle.h"
#include "platform/math/vec3.h"
#include "platform/physics/layers.h"

namespace rubble {

class Engine;
class SceneObject;
struct GameplayHud;
struct MachineSpec;

/// Index of the "Tank" slot in the cities' attack bar.
inline constexpr int kTankAttackIndex = 7;

/// The launcher object (inactive until the attack bar selects it).
SceneObject& CreateTankLauncher(Engine& engine, SceneObject* parent = nullptr);

struct TankAttackContext {
  SceneObject& launcher;      ///< from CreateTankLauncher
  SceneObject& templates;     ///< inactive holder the vehicle and shell templates go under
  SceneObject& mainCamera;    ///< the city's camera rig, hidden while a vehicle is driven
  std::vector<Handle<SceneObject>> spawnPoints;  ///< where vehicles are placed (position and rotation)
  const GameplayHud& hud;     ///< the gameplay screen (attack bar, its slots, the canvas)
  int attackIndex = kTankAttackIndex;
  /// Layers the vehicle cameras keep out of (the buildings).
  LayerMask cameraObstacles = layers::Bit(8);
};

/// Builds everything the launcher drives and configures its TankandRPG. The tank is the
/// machine PlayerStore::GetPlayer() names in data/machines.json.
void BuildTankAttack(Engine& engine, const TankAttackContext& context);

/// The tank template of one machine (inactive, under parent); public for tests.
SceneObject& BuildTankTemplate(Engine& engine, const MachineSpec& machine, SceneObject& parent, LayerMask cameraObstacles);
/// The soldier template (inactive, under parent); public for tests.
SceneObject& BuildSoldierTemplate(Engine& engine, SceneObject& parent, LayerMask cameraObstacles);

/// Spawn point objects under parent at the given places, each turned to face `facing`.
std::vector<Handle<SceneObject>> MakeSpawnPoints(Engine& engine, SceneObject& parent, const std::vector<Vec3>& places, Vec3 facing);

}  // namespace rubble
