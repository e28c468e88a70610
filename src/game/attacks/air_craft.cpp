/*
 * Flies one strike at a time, from launch to the return into the pool. Launch sets the aim and the
 * heading, OnFrame moves the unit and starts Shoot once it is in range, and Shoot then runs across
 * later frames beside OnFrame. The two meet in shared state: Shoot sets isMoving, targetRotation
 * and rotationSpeed, and OnFrame acts on them.
 */
#include "game/attacks/air_craft.h"

#include "game/attacks/rocket.h"
#include "game/attacks/strike_flight.h"
#include "game/attacks/unit_fire.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

void AirCraft::OnStart() { FillUnitPools(bulletPool, explosionPool, bulletPrefab, explosionPrefab, poolSize); }

void AirCraft::Launch(Vec3 Target) {
  // The previous departure quartered the turn rate; every flight starts at the designer's.
  if (isFired) rotationSpeed *= 4;
  target = Target;
  Object().SetActive(true);
  const Vec3 position = GetTransform().Position();
  _tempTarget = {Target.x, position.y, Target.z};
  targetRotation = HeadingToward(position, _tempTarget);
}

void AirCraft::OnFrame() {
  if (!isMoving && stopWhileFiring) return;
  if (Vec3::Distance(_tempTarget, GetTransform().Position()) <= kAttackRange && !_isAttacked) {
    // Set before the routine starts, because the unit can stay in range for many frames and must
    // begin just one attack.
    _isAttacked = true;
    StartRoutine(Shoot());
  }
  FlyToward(GetTransform(), speed, targetRotation, rotationSpeed, Time::Delta());
}

Routine AirCraft::Shoot() {
  isMoving = false;
  float elapsed = 0;
  // With fireRate 0.5 this fires at 0, 0.5, 1 and 1.5 seconds and leaves at 2.
  do {
    if (!isMoving) FireRocket();
    co_await WaitSeconds(fireRate);
    elapsed += fireRate;
  } while (elapsed < kFiringSeconds);

  targetRotation = DepartureHeading(GetTransform(), RandomDeparture());
  rotationSpeed *= 0.25f;
  isMoving = true;
  isFired = true;
  co_await WaitSeconds(lifeTimeAfterAttack);
  Reset();
}

void AirCraft::FireRocket() {
  FireFromPool(bulletPool, firePoints, GetTransform(), [this](SceneObject& o) {
    if (auto* rocket = o.GetComponent<Rocket>()) {
      rocket->airCraft = Handle<ExplosionSource>(this);
      rocket->Target = ScatterAround(target, targetRadius);
    }
  });
}

SceneObject* AirCraft::GetExplosion() { return FirstInactive(explosionPool); }

void AirCraft::Reset() {
  isMoving = true;
  _isAttacked = false;
  Object().SetActive(false);
}

}  // namespace rubble
