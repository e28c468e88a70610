#pragma once
// A thrust-driven, pooled missile (missile launcher, hand gun). The launcher places it, sets
// attackInfo.hitPoint, activates it and gives its body the launch velocity; every physics step
// it pushes itself forward. At its first contact it shows its dust at the contact point, returns
// to its pool (deactivates), shakes the camera and damages what it hit. If it touches nothing it
// deactivates itself lifeTime seconds after it was enabled.
#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;
class RigidBody;
class SoundSource;

struct Destroyer : ComponentOf<Destroyer> {
  /// Seconds the flight sound waits after the launch.
  static constexpr double kSoundDelay = 0.5;

  float lifeTime = 5;                  ///< seconds of game time before an untouched flight ends
  float forceToAdd = 10;               ///< forward force per physics step (force mode)
  Handle<SceneObject> dustParticles;   ///< impact effect; a child in the template, detached at the first contact
  AttackInfo attackInfo;               ///< damage and radius from the template; hitPoint set per flight
  Vec3 shakeForce;                     ///< camera-shake power at contact
  Handle<RigidBody> rigBody;           ///< own rigid body, taken at creation
  Handle<SoundSource> missile;         ///< flight sound on the object, taken at creation; may be absent

  void OnCreate() override;
  void OnEnable() override;
  void OnFixedStep() override;
  void OnContactBegin(const Contact& contact) override;

 private:
  Routine LifeTime();
};

}  // namespace rubble
