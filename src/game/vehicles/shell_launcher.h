#pragma once
// The gun of a vehicle: fires pooled shells (or rockets) from a muzzle, at most one every
// fireRate seconds of game time. With an aim camera the shot goes to what the middle of that
// camera's view shows (the sight), so the player aims by turning and raising the view; without
// one, or when the view shows nothing within aimRange, it flies along the muzzle's forward axis
// (or the view's direction). The on-screen fire button calls Fire; on desktop the space key does
// the same.
#include "game/attacks/object_pool.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class ParticleSystem;
class SceneObject;
class SoundSource;

struct ShellLauncher : ComponentOf<ShellLauncher> {
  Handle<SceneObject> shellPrefab;   ///< template with a rigid body, a collider and a Shell
  int poolSize = 6;                  ///< copies made at the first shot
  float fireRate = 0.7f;             ///< seconds of game time between two shots
  float launchSpeed = 60;            ///< world units per second, added to the vehicle's own velocity
  Handle<SceneObject> muzzle;        ///< where shells leave, facing their direction
  Handle<SceneObject> vehicle;       ///< the firing vehicle; its body's velocity is inherited, its colliders are not hit
  Handle<SceneObject> aimCamera;     ///< view whose middle is the sight; may be empty
  float aimRange = 250;              ///< world units the sight looks for a target
  Handle<ParticleSystem> muzzleFlash;  ///< may be empty
  Handle<SoundSource> fireSound;       ///< may be empty
  ObjectPool shells;                 ///< filled at the first shot
  double lastFireTime = 0;           ///< game time of the last shot, seconds
  int shotsFired = 0;

  /// Fires one shell when the gun is ready and a pooled shell is free; true when it did.
  bool Fire();
  /// Button handler (the result is only for code).
  void FirePressed() { Fire(); }
  /// Seconds of game time until the gun is ready (0 when ready).
  float Cooldown() const;

  /// Direction a shot leaves in now (unit, world space).
  Vec3 AimDirection() const;

  void OnFrame() override;
};

}  // namespace rubble
