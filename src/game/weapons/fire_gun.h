#pragma once
// A hand gun: a tap on the screen (one finger, under 0.2 s, under 5 px of movement) fires a
// pooled thrust missile from the muzzle at the point under the finger. After an accepted tap
// it watches for the next one only once 0.5 s have passed.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

#include "game/attacks/object_pool.h"

namespace rubble {

class Transform;

struct FireGun : ComponentOf<FireGun> {
  static constexpr int kPoolSize = 10;
  static constexpr float kCooldown = 0.5f;      ///< seconds after an accepted tap before taps are watched
  static constexpr double kTapSeconds = 0.2;    ///< a tap is released sooner than this
  static constexpr float kTapPixels = 5;        ///< and moves less than this

  Handle<SceneObject> launcher;       ///< muzzle: where missiles start
  Handle<SceneObject> missileAttack;  ///< missile template (rigid body and Destroyer)
  float velocity = 1000;              ///< launch speed, world units per second
  float mass = 0.5f;                  ///< carried for the scene's use only
  ObjectPool missiles;                ///< 10 copies of missileAttack, made at start
  float elapsedTime = 0.6f;           ///< seconds since the last accepted tap

  float Velocity() const { return velocity; }
  void SetVelocity(float v) { velocity = v; }
  float Mass() const { return mass; }
  void SetMass(float m) { mass = m; }

  void OnStart() override;
  void OnFrame() override;

  void HandleFiring();
  /// Takes a free missile, aims it along direction and launches it; nothing when all fly.
  void FireBullet(Vec3 direction, Vec3 hitpoint);

 private:
  Routine CheckForTap(Vec2 initialTouchPosition, double startTime);
};

}  // namespace rubble
