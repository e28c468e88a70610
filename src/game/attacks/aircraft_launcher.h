#pragma once
// The aircraft attack's launcher: a row of type buttons (one per aircraft template), a pool per
// type filled at the type's first selection, and one launch per tap on the city: the tapped
// point becomes the target of a free aircraft of the selected type, which appears on a random
// launch pad. After each launch (whether a unit was free or not) taps are ignored for fireRate
// seconds. Enabled and disabled with the attack selection; while enabled it listens to
// Touchpad::fire.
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

struct AircraftLauncher : ComponentOf<AircraftLauncher> {
  std::shared_ptr<const UiMaterial> shineMat;      ///< marks the selected type's button
  std::vector<Handle<SceneObject>> attackButtons;  ///< one per template; each carries an Image
  std::vector<Handle<SceneObject>> airCraftPrefabs;  ///< templates carrying AirCraft
  std::vector<Handle<SceneObject>> launchPads;     ///< where launched aircraft appear
  int poolCount = 3;                               ///< copies made of a template at its first selection
  float fireRate = 1;                              ///< cooldown after a launch, seconds of game time
  Handle<SoundSource> selectSound;
  std::vector<ObjectPool> airCrafts;               ///< the pools, one per template
  int selectedAirCraft = -1;                       ///< selected type, -1 for none
  bool canFire = true;                             ///< false during the cooldown

  /// Type button no: selects it, or deselects it when it is the selected one.
  void SelectAircraft(int no);
  /// Tap handler (pixels, top-left origin): launches toward what the tap's ray hits.
  void Launch(Vec2 mousePosition);
  /// Sends a free aircraft of the selected type from a random pad toward Target.
  void LaunchAircraft(Vec3 Target);
  /// Fills the selected type's pool with poolCount copies named <template name><index>.
  void IntializeAircraft();
  /// A free aircraft of the selected type, or nullptr.
  SceneObject* GetAircraft();
  Routine delayLaunch();

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsurePools();
};

}  // namespace rubble
