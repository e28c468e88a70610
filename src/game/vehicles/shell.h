#pragma once
// A pooled projectile of the tank's gun or the soldier's launcher. The launcher places it,
// activates it and gives its body the muzzle velocity (gravity bends a shell's path; a rocket's
// body flies without gravity). At its first contact with anything but its own vehicle it shows
// its impact effect at the contact point, returns to its pool, shakes the camera and damages
// what it hit: a building piece through Destruction.RecieveDamage, a car through CarHealth.
// Untouched, it returns lifeTime seconds after it was launched.
#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;

struct Shell : ComponentOf<Shell> {
  AttackInfo attackInfo;              ///< damage and radius from the template; hitPoint per hit
  float lifeTime = 4;                 ///< seconds of game time before an untouched flight ends
  Handle<SceneObject> impact;         ///< impact effect; a child in the template, detached at the first contact
  Vec3 shakeForce{1, 1, 1};           ///< camera-shake power at contact
  Handle<SceneObject> owner;          ///< the vehicle that fired it; its colliders are not hit
  int hits = 0;                       ///< contacts that ended a flight (for automation)

  void OnEnable() override;
  void OnContactBegin(const Contact& contact) override;

 private:
  Routine LifeTime();
};

}  // namespace rubble
