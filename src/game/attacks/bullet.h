#pragma once
// A constant-speed, pooled projectile fired by a spaceship. Like Rocket, except that every
// contact the engine reports runs the contact steps, and a bullet without an owner ship shows
// no explosion.
#include "game/attacks/explosion_source.h"
#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class RigidBody;
class Transform;

struct Bullet : ComponentOf<Bullet> {
  AttackInfo attackInfo;               ///< damage and radius from the template
  float Speed = 0;                     ///< world units per second
  float maxLifetime = 0;               ///< seconds of game time before an untouched flight ends
  Handle<ExplosionSource> spaceShip;   ///< the firing ship; source of explosions; may be empty
  Vec3 Target;                         ///< world point faced when enabled
  Handle<RigidBody> rb;                ///< taken when the component starts
  Vec3 startPosition;                  ///< parking position, taken when the component starts
  Vec3 shakeForce{25, 25, 25};
  Transform* self = nullptr;           ///< own placement, cached when the component starts

  Bullet() = default;
  Bullet(const Bullet& o);

  void OnEnable() override;
  void OnStart() override;
  void OnFixedStep() override;
  void OnContactBegin(const Contact& contact) override;

 private:
  Routine LifeTime();
};

}  // namespace rubble
