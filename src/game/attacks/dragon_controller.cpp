/*
 * Runs one dragon flight as a chain: Launch sets the course and activates the object, OnFrame
 * steers it and triggers the attack clip, the clip calls Attack, and delayDestruction breathes,
 * burns, departs and calls Reset. FlightWatch runs beside this chain and takes over only if
 * breathStarted is still false at its deadline. isMoving tells OnFrame whether to fly or hover.
 */
#include "game/attacks/dragon_controller.h"

#include <cstdio>
#include <string>

#include "game/attacks/strike_flight.h"
#include "game/destruction/destruction.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/animator.h"

namespace rubble {

void DragonController::OnStart() {
  if (const SceneObject* dust = dustParticles.Get()) {
    SceneObject& copy = Engine::Current().Copy(*dust);
    copy.SetActive(false);
    dustClone = copy;
  }
  fireSound = Object().GetComponent<SoundSource>();
}

void DragonController::Launch(Vec3 Target) {
  // Undoes the quartering of the last departure: a rate of 1 drops to 0.25 after the attack and is
  // 1 again here. Both sides must change together, or the rate drifts from flight to flight.
  if (isFired) rotationSpeed *= 4;
  target = Target;
  breathStarted = false;
  Object().SetActive(true);
  const Vec3 position = GetTransform().Position();
  // At the dragon's own height, so the range check measures horizontal distance and the heading
  // stays level.
  _tempTarget = {Target.x, position.y, Target.z};
  targetRotation = HeadingToward(position, _tempTarget);
  if (SceneObject* camera = _Camera.Get()) camera->SetActive(true);
  StartRoutine(FlightWatch());
}

void DragonController::OnFrame() {
  if (!isMoving) return;
  // _isAttacked limits this to once per flight; setting the trigger again on the next frame would
  // end the clip.
  if (Vec3::Distance(_tempTarget, GetTransform().Position()) <= kAttackRange && !_isAttacked) {
    _isAttacked = true;
    SetAnimatorTrigger();
  }
  FlyToward(GetTransform(), speed, targetRotation, rotationSpeed, Time::Delta());
}

void DragonController::SetAnimatorTrigger() {
  if (auto* animator = Object().GetComponent<Animator>()) animator->SetTrigger(kAttackTrigger);
}

void DragonController::Attack() {
  // Tells FlightWatch that this flight ends by itself.
  breathStarted = true;
  if (SceneObject* mouth = firePoint.Get()) mouth->GetTransform().LookAt(target);
  if (SceneObject* flame = flameThrower.Get()) flame->SetActive(true);
  StartRoutine(delayDestruction());
}

Routine DragonController::delayDestruction() {
  // OnFrame stops flying and turning the dragon until this is true again.
  isMoving = false;
  if (SoundSource* s = fireSound.Get()) s->Play();
  co_await WaitSeconds(kBreathSeconds);

  // The second trigger ends the attack clip.
  SetAnimatorTrigger();
  if (SceneObject* camera = _Camera.Get()) camera->SetActive(false);

  const SceneObject* mouth = firePoint.Get();
  const Vec3 origin = mouth ? mouth->GetTransform().Position() : GetTransform().Position();
  if (const Vec3 direction = target - origin; direction.SqrLength() > 0) {
    // When the ray meets something without the tag, there is neither dust nor damage.
    if (const auto hit = Physics::Raycast(origin, direction); hit && hit->collider && hit->collider->CompareTag("Building")) {
      if (SceneObject* dust = dustClone.Get()) {
        dust->GetTransform().SetPosition(hit->point);
        dust->SetActive(true);
      }
      // Pieces that lost their building (or never had one) take no damage.
      if (SceneObject* parent = hit->collider->Object().Parent())
        if (auto* building = parent->GetComponent<Destruction>()) {
          attackInfo.hitPoint = hit->point;
          building->RecieveDamage(attackInfo);
        }
    }
  }

  if (SceneObject* flame = flameThrower.Get()) flame->SetActive(false);
  targetRotation = DepartureHeading(GetTransform(), RandomDeparture());
  rotationSpeed *= 0.25f;
  isFired = true;
  isMoving = true;
  // OnFrame flies the dragon away during this wait.
  co_await WaitSeconds(lifeTimeAfterAttack);
  Reset();
}

Routine DragonController::FlightWatch() {
  co_await WaitSeconds(maxFlightTime);
  // An attack begun at 39 s is left to finish when the 40 s are up. One begun at 10 s is over at
  // 21 s, and the deactivation in Reset ends this routine, so it cannot reach into a later flight.
  if (breathStarted) co_return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(maxFlightTime));
  Log::Warning("DragonController on \"" + Object().Path() + "\": no attack within " + seconds +
               " s of its launch (does its attack clip call Attack()?); returning it to the launcher");
  // No departure quartered the turn rate in this flight: the next launch must not multiply it.
  isFired = false;
  if (SceneObject* camera = _Camera.Get()) camera->SetActive(false);
  Reset();
}

// Restores the flags Launch does not set, so the next flight starts moving and may attack again.
void DragonController::Reset() {
  _isAttacked = false;
  isMoving = true;
  Object().SetActive(false);
}

}  // namespace rubble
