#pragma once
// The dragon. Launched from a pad toward a tapped point, it flies at its launch height with its
// follow camera on; within kAttackRange of the point above the target it sets its animator's
// trigger "Attack", whose attack clip calls Attack() at the moment the dragon opens its mouth.
// It then hovers and breathes fire for kBreathSeconds, burns the building piece that the ray
// from its mouth toward the target meets, turns away, flies lifeTimeAfterAttack seconds and
// returns to the launcher by deactivating itself.
//
// A dragon whose clip never calls Attack() (a template without the event, an animator switched
// off) would otherwise fly forever and, since only one dragon flies at a time, block the attack
// for the rest of the level: after maxFlightTime seconds without an attack it returns to the
// launcher with a warning.
#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;
class SoundSource;

struct DragonController : ComponentOf<DragonController> {
  /// Distance (world units) to the point above the target at which the attack animation starts.
  static constexpr float kAttackRange = 200;
  /// Seconds of fire breath.
  static constexpr float kBreathSeconds = 3.0f;
  /// The animator trigger that starts the attack clip (and, set again, ends it).
  static constexpr const char* kAttackTrigger = "Attack";

  AttackInfo attackInfo;           ///< damage record of the fire breath
  float lifeTimeAfterAttack = 8;   ///< seconds of flight after the attack
  float speed = 5;                 ///< world units per second
  Handle<SceneObject> firePoint;   ///< the mouth: origin of the fire ray
  Handle<SceneObject> flameThrower;  ///< fire-breath effect, shown while breathing
  Handle<SceneObject> dustParticles;  ///< impact dust template
  float rotationSpeed = 1;         ///< turning rate factor
  Handle<SceneObject> _Camera;     ///< follow camera rig, shown during the approach
  Vec3 target;                     ///< the tapped point
  Quat targetRotation;             ///< heading turned toward
  bool isFired = false;            ///< an attack was completed (the turn rate is quartered after it)
  Vec3 _tempTarget;                ///< target moved to the launch height
  bool _isAttacked = false;        ///< this flight's attack animation has begun
  Handle<SceneObject> dustClone;   ///< the dragon's own copy of dustParticles, made at start
  bool isMoving = true;            ///< flying (not hovering to breathe)
  Handle<SoundSource> fireSound;   ///< fire-breath sound, taken at start; may be empty
  /// Seconds after a launch after which a dragon that has not attacked returns to the launcher.
  float maxFlightTime = 40;
  bool breathStarted = false;      ///< Attack() was called in this flight

  /// Starts a flight toward Target from the current position and rotation.
  void Launch(Vec3 Target);
  /// Begins the fire breath; called by the attack clip's timed event.
  void Attack();
  /// The fire-breath routine: hover, breathe, burn, depart, return.
  Routine delayDestruction();
  /// Back to the launcher.
  void Reset();

  void OnStart() override;
  void OnFrame() override;

 private:
  Routine FlightWatch();
  void SetAnimatorTrigger();
};

}  // namespace rubble
