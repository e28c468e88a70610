#pragma once
// A burst launcher: fires bursts of bullets from its own position in its own facing direction,
// with selectable bullet types, each with its own pool (filled on first selection), and an
// explosion pool for the bullets' templates.
#include <vector>

#include "game/attacks/object_pool.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"

namespace rubble {

class SceneObject;
class SoundSource;

struct BulletPooling : ComponentOf<BulletPooling> {
  std::vector<Handle<SceneObject>> attackButtons;  ///< one per bullet type; first child is its highlight
  std::vector<Picture> attackSprites;              ///< one picture per bullet type
  Handle<Image> attackImage;                       ///< shows the selected type's picture; hidden when none
  std::vector<Handle<SceneObject>> bulletPrefab;   ///< one bullet template per type
  Handle<SceneObject> explosionPrefab;             ///< explosion effect template
  int poolSize = 10;                    ///< instances per bullet type, and explosion instances
  float fireRate = 0.5f;                ///< least seconds between the starts of two bursts
  float timeDelayBetweenBullets = 0.2f; ///< seconds of game time between the bullets of a burst
  int bulletsToFire = 5;                ///< bullets per burst
  Handle<SoundSource> selectSound;
  std::vector<ObjectPool> bulletPool;   ///< the pools, by bullet type
  ObjectPool explosionPool;
  float lastFireTime = 0;               ///< seconds since the last burst started
  int selectedAnimal = -1;              ///< selected bullet type, -1 for none

  /// Button handler: selects bullet type no, or deselects it when it is selected.
  void SelectAnimal(int no);
  /// Starts a burst when a type is selected, the launcher is active and the rate allows.
  void Fire();
  /// The first inactive explosion, or nullptr.
  SceneObject* GetExplosionFromPool();

  void InitializePool();
  void IntitializeExplosion();
  /// The first inactive bullet of the selected type, moved to the launcher's position; or nullptr.
  SceneObject* GetBulletFromPool();
  Routine FireBulletsWithDelay();

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void SetHighlight(int type, bool on);
  void ShowImage(bool on);
};

}  // namespace rubble
