#pragma once
// A strike spaceship. Launched from a pad toward a tapped point, it flies level toward the point
// for timeBeforeAttack seconds, hovers and fires bullets every fireRate seconds for 2 seconds,
// turns away to its right, its left or straight on (keeping its turn rate), flies
// lifeTimeAfterAttack seconds and returns to its launcher's pool by deactivating itself. Its
// bullets ask it for their explosions.
#include <vector>

#include "game/attacks/explosion_source.h"
#include "game/attacks/object_pool.h"
#include "platform/core/handle.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;

struct SpaceShip : ComponentOf<SpaceShip, ExplosionSource> {
  /// Seconds the ship hovers and fires.
  static constexpr float kFiringSeconds = 2.0f;

  float lifeTimeAfterAttack = 8;   ///< seconds of flight after the attack, then back to the pool
  float spaceShipSpeed = 5;        ///< world units per second
  float targetRadius = 1;          ///< half-width of the bullet aim scatter, world units
  std::vector<Handle<SceneObject>> firePoints;  ///< bullet launch points; first child: muzzle flash
  Handle<SceneObject> bulletPrefab;     ///< bullet template (carries Bullet)
  Handle<SceneObject> explosionPrefab;  ///< explosion template (deactivates itself when played)
  int poolSize = 10;               ///< bullets, and explosions, made at the first activation
  float fireRate = 0.5f;           ///< seconds between bullets
  float rotationSpeed = 1;         ///< turning rate factor
  float timeBeforeAttack = 2;      ///< seconds from launch to the attack
  ObjectPool bulletPool, explosionPool;
  Vec3 target;                     ///< the tapped point
  bool isMoving = false;           ///< flying (the ship moves only while set)
  Quat targetRotation;             ///< heading turned toward

  /// Starts a flight toward Target from the current position and rotation.
  void Launch(Vec3 Target);
  SceneObject* GetExplosion() override;
  /// The flight routine: approach, attack, departure, return.
  Routine ControlSpaceShip();
  /// The firing routine: a bullet every fireRate seconds while hovering, for 2 seconds.
  Routine Shoot();
  /// Back to the pool.
  void ResetSpaceship();

  void OnStart() override;
  void OnFrame() override;

 private:
  void FireBullet();
};

}  // namespace rubble
