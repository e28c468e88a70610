#pragma once
// A strike aircraft (jet or helicopter). Launched from a pad toward a tapped point, it flies at
// its launch height; once within kAttackRange of the point above the target it fires rockets
// every fireRate seconds for 2 seconds (halting meanwhile when stopWhileFiring), turns away to
// its right, its left or straight on, flies lifeTimeAfterAttack seconds and returns to its
// launcher's pool by deactivating itself. Its rockets ask it for their explosions.
#include <vector>

#include "game/attacks/explosion_source.h"
#include "game/attacks/object_pool.h"
#include "platform/core/handle.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;

struct AirCraft : ComponentOf<AirCraft, ExplosionSource> {
  /// Distance (world units) to the point above the target at which the attack starts.
  static constexpr float kAttackRange = 300;
  /// Seconds of firing in one attack.
  static constexpr float kFiringSeconds = 2.0f;

  float lifeTimeAfterAttack = 8;   ///< seconds of flight after the attack, then back to the pool
  float speed = 5;                 ///< world units per second
  float targetRadius = 1;          ///< half-width of the rocket aim scatter, world units
  std::vector<Handle<SceneObject>> firePoints;  ///< rocket launch points; first child: muzzle flash
  Handle<SceneObject> bulletPrefab;     ///< rocket template (carries Rocket)
  Handle<SceneObject> explosionPrefab;  ///< explosion template (deactivates itself when played)
  int poolSize = 10;               ///< rockets, and explosions, made at the first activation
  float fireRate = 0.5f;           ///< seconds between rockets
  float rotationSpeed = 1;         ///< turning rate factor (fraction of the turn per second)
  bool stopWhileFiring = true;     ///< halt while firing
  ObjectPool bulletPool, explosionPool;
  Vec3 target;                     ///< the tapped point
  bool isMoving = true;            ///< flying (not halted to fire)
  Quat targetRotation;             ///< heading turned toward
  bool isFired = false;            ///< an attack was completed (the turn rate is quartered after it)
  Vec3 _tempTarget;                ///< target moved to the launch height
  bool _isAttacked = false;        ///< this flight's attack has begun

  /// Starts a flight toward Target from the current position and rotation.
  void Launch(Vec3 Target);
  SceneObject* GetExplosion() override;
  /// The firing routine: rockets for 2 seconds, the departure, the flight on, the return.
  Routine Shoot();
  /// Back to the pool.
  void Reset();

  void OnStart() override;
  void OnFrame() override;

 private:
  void FireRocket();
};

}  // namespace rubble
