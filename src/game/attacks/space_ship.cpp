/*
 * Runs one strike flight as two coroutines that share isMoving: ControlSpaceShip keeps the
 * schedule and sets the flag, Shoot fires while it is clear, and OnFrame moves the ship while it
 * is set. Launch stores the target and the heading they work from. The flight ends with the ship
 * deactivating itself, which makes it free for the launcher to pick again.
 */
#include "game/attacks/space_ship.h"

#include "game/attacks/bullet.h"
#include "game/attacks/strike_flight.h"
#include "game/attacks/unit_fire.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

void SpaceShip::OnStart() { FillUnitPools(bulletPool, explosionPool, bulletPrefab, explosionPrefab, poolSize); }

void SpaceShip::Launch(Vec3 Target) {
  target = Target;
  Object().SetActive(true);
  const Vec3 position = GetTransform().Position();
  // Level flight, banked as the ship already is.
  targetRotation = Quat::LookRotation({Target.x - position.x, 0, Target.z - position.z}, GetTransform().Up());
  StartRoutine(ControlSpaceShip());
}

void SpaceShip::OnFrame() {
  if (!isMoving) return;
  FlyToward(GetTransform(), spaceShipSpeed, targetRotation, rotationSpeed, Time::Delta());
}

Routine SpaceShip::ControlSpaceShip() {
  isMoving = true;
  co_await WaitSeconds(timeBeforeAttack);
  isMoving = false;
  StartRoutine(Shoot());
  co_await WaitSeconds(kFiringSeconds);
  // Taken from the transform after the hover, so right and left are relative to the rotation the
  // ship attacked with.
  targetRotation = DepartureHeading(GetTransform(), RandomDeparture());
  isMoving = true;
  co_await WaitSeconds(lifeTimeAfterAttack);
  ResetSpaceship();
}

Routine SpaceShip::Shoot() {
  isMoving = false;
  float elapsed = 0;
  // With fireRate 0.5, shots leave at 0, 0.5, 1 and 1.5 s; the pass at 2 s fires only if the
  // flight routine has not resumed yet.
  do {
    // The flight routine sets the ship moving when the attack time is over: no shot after that.
    if (!isMoving) FireBullet();
    co_await WaitSeconds(fireRate);
    elapsed += fireRate;
  } while (elapsed <= kFiringSeconds);
}

void SpaceShip::FireBullet() {
  FireFromPool(bulletPool, firePoints, GetTransform(), [this](SceneObject& o) {
    if (auto* bullet = o.GetComponent<Bullet>()) {
      bullet->spaceShip = Handle<ExplosionSource>(this);
      bullet->Target = ScatterAround(target, targetRadius);
    }
  });
}

SceneObject* SpaceShip::GetExplosion() { return FirstInactive(explosionPool); }

void SpaceShip::ResetSpaceship() {
  isMoving = false;
  Object().SetActive(false);
}

}  // namespace rubble
