#pragma once
// A constant-speed, pooled projectile fired by an aircraft. The aircraft places it at a fire
// point, sets airCraft and Target and activates it; it turns toward Target and flies straight.
// At its first contact of a flight it returns to its parking position and pool, shakes the
// camera, shows one of the aircraft's explosions and damages what it hit; later contacts of the
// same flight are ignored. Untouched, it returns after maxLifetime seconds.
#include "game/attacks/explosion_source.h"
#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class RigidBody;

struct Rocket : ComponentOf<Rocket> {
  AttackInfo attackInfo;              ///< damage and radius from the template
  float Speed = 0;                    ///< world units per second
  float maxLifetime = 0;              ///< seconds of game time before an untouched flight ends
  Handle<ExplosionSource> airCraft;   ///< the firing aircraft; source of explosions
  Vec3 Target;                        ///< world point faced when enabled
  Handle<RigidBody> rb;               ///< taken when the component starts
  Vec3 startPosition;                 ///< parking position, taken when the component starts
  Vec3 shakeForce{25, 25, 25};
  bool isCollided = false;            ///< first contact of this flight seen

  void OnEnable() override;
  void OnStart() override;
  void OnFixedStep() override;
  void OnContactBegin(const Contact& contact) override;

 private:
  Routine LifeTime();
};

}  // namespace rubble
