#pragma once
// The spaceship attack's launcher: like the aircraft launcher (type buttons, a pool per type
// filled at its first selection, one launch per tap from a random pad, a cooldown after each
// launch), with spaceship templates; every ship taken from a pool is logged as the design event
// "GamePlay:SpaceShip_Attack:<type>".
#include <memory>
#include <vector>

#include "game/attacks/object_pool.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;
class SoundSource;
struct UiMaterial;

struct SpaceShipLauncher : ComponentOf<SpaceShipLauncher> {
  std::shared_ptr<const UiMaterial> shineMat;      ///< marks the selected type's button
  std::vector<Handle<SceneObject>> attackButtons;  ///< one per template; each carries an Image
  std::vector<Handle<SceneObject>> SpaceShipPrefabs;  ///< templates carrying SpaceShip
  std::vector<Handle<SceneObject>> launchPads;     ///< where launched ships appear
  int poolCount = 3;                               ///< copies made of a template at its first selection
  float fireRate = 0.5f;                             ///< cooldown after a launch, seconds of game time
  Handle<SoundSource> selectSound;
  std::vector<ObjectPool> spaceShips;              ///< the pools, one per template
  int selectedSpaceShip = -1;                      ///< selected type, -1 for none
  bool canFire = true;                             ///< false during the cooldown

  /// Type button no: selects it, or deselects it when it is the selected one.
  void SelectSpaceShip(int no);
  /// Tap handler (pixels, top-left origin): launches toward what the tap's ray hits.
  void Launch(Vec2 mousePosition);
  /// Sends a free ship of the selected type from a random pad toward Target.
  void LaunchSpaceShip(Vec3 Target);
  /// Fills the selected type's pool with poolCount copies named <template name><index>.
  void IntializeSpaceships();
  /// A free ship of the selected type (its launch is logged), or nullptr.
  SceneObject* GetSpaceShip();
  Routine delayFire();

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsurePools();
};

}  // namespace rubble
