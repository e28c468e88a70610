#pragma once
// The missile attack: one missile per tap from a random launch pad straight at the tapped point.
// Type buttons 0..5 are missiles, 6 and up meteors; each type has a pool filled on its first
// selection. Enabled and disabled with the attack selection; while enabled it listens to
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

struct MissileLauncher : ComponentOf<MissileLauncher> {
  /// Types from this index on are meteors.
  static constexpr int kFirstMeteor = 6;

  std::shared_ptr<const UiMaterial> shineMat;       ///< highlight material of the selected type's button
  std::vector<Handle<SceneObject>> attackButtons;   ///< one per template; each carries an Image
  std::vector<Handle<SceneObject>> launchPads;      ///< start points (position and rotation)
  std::vector<Handle<SceneObject>> missilePrefabs;  ///< templates with a rigid body and a Destroyer
  float velocity = 1000;    ///< launch speed, world units per second
  int poolSize = 10;        ///< copies made of a template at its first selection
  float fireRate = 0.5f;    ///< cooldown after a launch, seconds of game time
  Vec3 shakeForce;          ///< camera-shake power at launch
  std::vector<ObjectPool> missiles;  ///< the pools, one per template
  Handle<SoundSource> selectSound;
  bool canFire = true;      ///< false during the cooldown
  int SelectedMissile = -1; ///< selected type, -1 for none

  /// Button handler: selects type selectedMissile, or deselects it when it is selected.
  void SelectMissile(int selectedMissile);
  /// Fills the pool of a type with poolSize copies named <template name><index>.
  void InitializeMissilePool(int selectedMissile);
  /// Tap handler (screen pixels, top-left origin): launches toward what the tap's ray hits.
  void Fire(Vec2 mousePosition);
  /// Launches one missile of the selected type toward a world point.
  void FireBullet(Vec3 hitpoint);
  /// A free missile of the selected type (the launch is logged), or nullptr.
  SceneObject* GetMissile();
  Routine delayFire();

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetHighlight(int type, bool on);
  void EnsurePools();
  bool startSelected = false;  // a selection was made (possibly before the component started)
};

}  // namespace rubble
