/*
 * Registers the strike launchers, their units, the projectiles and a few small motion components
 * with Reflection, then has the natural attacks register themselves. Each type gets a name, its
 * fields, and operations that take nothing but the object. Functions that do not have that form
 * are adapted: routines are started on the object, return values are dropped, and index arguments
 * are fixed in advance by numbered operations. RegisterAttacksTypes is the single entry point and
 * calls RegisterStrikeTypes first. The lambdas run only when an operation or value is used, not
 * during registration.
 */
#include "game/attacks/register.h"

#include <string>

#include "game/attacks/air_craft.h"
#include "game/attacks/aircraft_launcher.h"
#include "game/attacks/bullet.h"
#include "game/attacks/bullet_pooling.h"
#include "game/attacks/deactivate_when_played.h"
#include "game/attacks/destroyer.h"
#include "game/attacks/dragon_attack.h"
#include "game/attacks/dragon_controller.h"
#include "game/attacks/missile.h"
#include "game/attacks/missile_launcher.h"
#include "game/attacks/natural_register.h"
#include "game/attacks/rocket.h"
#include "game/attacks/space_ship.h"
#include "game/attacks/space_ship_launcher.h"
#include "game/attacks/unit_motion.h"
#include "platform/audio/sound_source.h"
#include "platform/core/reflection.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/trail_renderer.h"

namespace rubble {
namespace {

// Buttons bound in the scene pass a type index; each index gets its own no-argument operation.
constexpr int kIndexedOps = 10;

// Gives the attack values as one JSON object, for use in Value getters. The damage and radius are
// therefore read together with the last hit point under the single name attackInfo.
// natural_register.cpp builds the same three keys in its own copy, so keep the two in step.
Json AttackInfoJson(const AttackInfo& a) {
  return Json{{"damage", a.damage}, {"damageRadius", a.damageRadius}, {"hitPoint", ToJson(a.hitPoint)}};
}

// Wraps a captureless lambda as the std::function that Op is given. The parameter is a plain
// function pointer and T is written out at the call, since T could not be deduced from a lambda. A
// lambda with a capture does not convert to a function pointer, which is why the numbered
// operations below spell out std::function instead.
template <class T>
std::function<void(T&)> Do(void (*fn)(T&)) {
  return std::function<void(T&)>(fn);
}

// Registers the launchers together with the units they send out, then the small helper components.
// It is split from RegisterAttacksTypes, which handles the projectiles and their launchers and
// calls this one first.
void RegisterStrikeTypes() {
  // The chain stops at the last fixed operation, and the variable lets the loop below go on adding
  // to the same type.
  auto aircraftLauncher = Reflection::Register<AircraftLauncher>("AircraftLauncher");
  aircraftLauncher.Field("attackButtons", &AircraftLauncher::attackButtons)
      .Field("airCraftPrefabs", &AircraftLauncher::airCraftPrefabs)
      .Field("launchPads", &AircraftLauncher::launchPads)
      .Field("poolCount", &AircraftLauncher::poolCount, kPoolSizeRange)
      .Field("fireRate", &AircraftLauncher::fireRate)
      .Field("selectSound", &AircraftLauncher::selectSound)
      .Field("airCrafts", &AircraftLauncher::airCrafts)
      .Field("selectedAirCraft", &AircraftLauncher::selectedAirCraft, kIndexOrNoneRange)
      .Field("canFire", &AircraftLauncher::canFire)
      .Op("IntializeAircraft", &AircraftLauncher::IntializeAircraft)
      .Op("GetAircraft", Do<AircraftLauncher>([](AircraftLauncher& l) { l.GetAircraft(); }));
  // Adds SelectAircraft0 to SelectAircraft9, each with its own copy of i. The number is set per
  // type and not by how many templates a launcher holds, so an operation can carry an index beyond
  // the launcher's list. Ten is also the most types strike_data.cpp accepts for one launcher;
  // raising that limit calls for raising kIndexedOps as well.
  for (int i = 0; i < kIndexedOps; ++i)
    aircraftLauncher.Op("SelectAircraft" + std::to_string(i),
                        std::function<void(AircraftLauncher&)>([i](AircraftLauncher& l) { l.SelectAircraft(i); }));

  // Shoot is handed to StartRoutine on the aircraft itself, since the firing is a routine that
  // runs over time and not a call that finishes at once. Reset is passed directly as a member
  // pointer, while GetExplosion goes through a lambda that ignores its result. The pools and the
  // underscored members are registered too, so the state of a flight can be followed from outside.
  Reflection::Register<AirCraft>("AirCraft")
      .Field("lifeTimeAfterAttack", &AirCraft::lifeTimeAfterAttack)
      .Field("speed", &AirCraft::speed)
      .Field("targetRadius", &AirCraft::targetRadius)
      .Field("firePoints", &AirCraft::firePoints)
      .Field("bulletPrefab", &AirCraft::bulletPrefab)
      .Field("explosionPrefab", &AirCraft::explosionPrefab)
      .Field("poolSize", &AirCraft::poolSize, kPoolSizeRange)
      .Field("fireRate", &AirCraft::fireRate)
      .Field("rotationSpeed", &AirCraft::rotationSpeed)
      .Field("stopWhileFiring", &AirCraft::stopWhileFiring)
      .Field("bulletPool", &AirCraft::bulletPool)
      .Field("explosionPool", &AirCraft::explosionPool)
      .Field("target", &AirCraft::target)
      .Field("isMoving", &AirCraft::isMoving)
      .Field("targetRotation", &AirCraft::targetRotation)
      .Field("isFired", &AirCraft::isFired)
      .Field("_tempTarget", &AirCraft::_tempTarget)
      .Field("_isAttacked", &AirCraft::_isAttacked)
      .Op("Shoot", Do<AirCraft>([](AirCraft& a) { a.StartRoutine(a.Shoot()); }))
      .Op("Reset", &AirCraft::Reset)
      .Op("GetExplosion", Do<AirCraft>([](AirCraft& a) { a.GetExplosion(); }));

  // Has the same layout as the aircraft launcher, with its own names. GetSpaceShip returns an
  // object pointer, so the lambda calls it and drops the result; the call still has its side
  // effect of logging a launch. The shineMat member is not registered.
  auto shipLauncher = Reflection::Register<SpaceShipLauncher>("SpaceShipLauncher");
  shipLauncher.Field("attackButtons", &SpaceShipLauncher::attackButtons)
      .Field("SpaceShipPrefabs", &SpaceShipLauncher::SpaceShipPrefabs)
      .Field("launchPads", &SpaceShipLauncher::launchPads)
      .Field("poolCount", &SpaceShipLauncher::poolCount, kPoolSizeRange)
      .Field("fireRate", &SpaceShipLauncher::fireRate)
      .Field("selectSound", &SpaceShipLauncher::selectSound)
      .Field("spaceShips", &SpaceShipLauncher::spaceShips)
      .Field("selectedSpaceShip", &SpaceShipLauncher::selectedSpaceShip, kIndexOrNoneRange)
      .Field("canFire", &SpaceShipLauncher::canFire)
      .Op("IntializeSpaceships", &SpaceShipLauncher::IntializeSpaceships)
      .Op("GetSpaceShip", Do<SpaceShipLauncher>([](SpaceShipLauncher& l) { l.GetSpaceShip(); }));
  // Gives SelectSpaceShip0 to SelectSpaceShip9. Selecting the type that is already selected
  // deselects it, so running the same operation twice does not leave the type selected.
  for (int i = 0; i < kIndexedOps; ++i)
    shipLauncher.Op("SelectSpaceShip" + std::to_string(i),
                    std::function<void(SpaceShipLauncher&)>([i](SpaceShipLauncher& l) { l.SelectSpaceShip(i); }));

  // Shoot and ControlSpaceShip return routines, and each operation starts its routine on the ship.
  // ControlSpaceShip covers the whole flight, from approach to return, while Shoot covers the
  // firing alone. Launch needs a target point and so is not among the operations; starting
  // ControlSpaceShip directly passes no target, and the ship works with whatever its fields hold
  // at that moment.
  Reflection::Register<SpaceShip>("SpaceShip")
      .Field("lifeTimeAfterAttack", &SpaceShip::lifeTimeAfterAttack)
      .Field("spaceShipSpeed", &SpaceShip::spaceShipSpeed)
      .Field("targetRadius", &SpaceShip::targetRadius)
      .Field("firePoints", &SpaceShip::firePoints)
      .Field("bulletPrefab", &SpaceShip::bulletPrefab)
      .Field("explosionPrefab", &SpaceShip::explosionPrefab)
      .Field("poolSize", &SpaceShip::poolSize, kPoolSizeRange)
      .Field("fireRate", &SpaceShip::fireRate)
      .Field("rotationSpeed", &SpaceShip::rotationSpeed)
      .Field("timeBeforeAttack", &SpaceShip::timeBeforeAttack)
      .Field("bulletPool", &SpaceShip::bulletPool)
      .Field("explosionPool", &SpaceShip::explosionPool)
      .Field("target", &SpaceShip::target)
      .Field("isMoving", &SpaceShip::isMoving)
      .Field("targetRotation", &SpaceShip::targetRotation)
      .Op("Shoot", Do<SpaceShip>([](SpaceShip& s) { s.StartRoutine(s.Shoot()); }))
      .Op("ControlSpaceShip", Do<SpaceShip>([](SpaceShip& s) { s.StartRoutine(s.ControlSpaceShip()); }))
      .Op("ResetSpaceship", &SpaceShip::ResetSpaceship)
      .Op("GetExplosion", Do<SpaceShip>([](SpaceShip& s) { s.GetExplosion(); }));

  // The operation names repeat those of AircraftLauncher, so a caller has to name the type as well
  // as the operation. Unlike the two launchers above, this one registers no poolCount, fireRate or
  // canFire.
  auto dragonAttack = Reflection::Register<DragonAttack>("DragonAttack");
  dragonAttack.Field("attackButtons", &DragonAttack::attackButtons)
      .Field("airCraftPrefabs", &DragonAttack::airCraftPrefabs)
      .Field("launchPads", &DragonAttack::launchPads)
      .Field("selectSound", &DragonAttack::selectSound)
      .Field("dragons", &DragonAttack::dragons)
      .Field("selectedAirCraft", &DragonAttack::selectedAirCraft, kIndexOrNoneRange)
      .Op("IntializeAircraft", &DragonAttack::IntializeAircraft)
      .Op("GetAircraft", Do<DragonAttack>([](DragonAttack& d) { d.GetAircraft(); }));
  // As with the other launchers, i is copied into each lambda because the operations outlive the
  // loop.
  for (int i = 0; i < kIndexedOps; ++i)
    dragonAttack.Op("SelectAircraft" + std::to_string(i),
                    std::function<void(DragonAttack&)>([i](DragonAttack& d) { d.SelectAircraft(i); }));

  // Attack and Reset are passed as member pointers, but delayDestruction has to be started as a
  // routine on the dragon. The dragon has its own attackInfo, whereas AirCraft and SpaceShip
  // register none: their damage is carried by the projectiles they fire.
  Reflection::Register<DragonController>("DragonController")
      .Value("attackInfo", [](const DragonController& d) { return AttackInfoJson(d.attackInfo); })
      .Field("lifeTimeAfterAttack", &DragonController::lifeTimeAfterAttack)
      .Field("speed", &DragonController::speed)
      .Field("firePoint", &DragonController::firePoint)
      .Field("flameThrower", &DragonController::flameThrower)
      .Field("dustParticles", &DragonController::dustParticles)
      .Field("rotationSpeed", &DragonController::rotationSpeed)
      .Field("_Camera", &DragonController::_Camera)
      .Field("target", &DragonController::target)
      .Field("targetRotation", &DragonController::targetRotation)
      .Field("isFired", &DragonController::isFired)
      .Field("_tempTarget", &DragonController::_tempTarget)
      .Field("_isAttacked", &DragonController::_isAttacked)
      .Field("dustClone", &DragonController::dustClone)
      .Field("isMoving", &DragonController::isMoving)
      .Field("fireSound", &DragonController::fireSound)
      .Field("maxFlightTime", &DragonController::maxFlightTime)
      .Field("breathStarted", &DragonController::breathStarted)
      .Op("Attack", &DragonController::Attack)
      .Op("delayDestruction", Do<DragonController>([](DragonController& d) { d.StartRoutine(d.delayDestruction()); }))
      .Op("Reset", &DragonController::Reset);

  // RotorSpin, WingFlap and DeactivateWhenPlayed register fields only, so there is no operation to
  // call on them.
  Reflection::Register<RotorSpin>("RotorSpin")
      .Field("axis", &RotorSpin::axis)
      .Field("degreesPerSecond", &RotorSpin::degreesPerSecond)
      .Field("angle", &RotorSpin::angle);
  Reflection::Register<WingFlap>("WingFlap")
      .Field("axis", &WingFlap::axis)
      .Field("amplitude", &WingFlap::amplitude)
      .Field("frequency", &WingFlap::frequency)
      .Field("phase", &WingFlap::phase)
      .Field("time", &WingFlap::time);
  Reflection::Register<DeactivateWhenPlayed>("DeactivateWhenPlayed")
      .Field("maxSeconds", &DeactivateWhenPlayed::maxSeconds)
      .Field("age", &DeactivateWhenPlayed::age);
}

}  // namespace

void RegisterAttacksTypes() {
  RegisterStrikeTypes();
  // attackInfo is a nested struct and goes through a getter, so it appears as one JSON value and
  // not as a field that can be addressed by a member pointer. The same holds for Rocket and
  // Bullet.
  Reflection::Register<Destroyer>("Destroyer")
      .Field("lifeTime", &Destroyer::lifeTime)
      .Field("forceToAdd", &Destroyer::forceToAdd)
      .Field("dustParticles", &Destroyer::dustParticles)
      .Value("attackInfo", [](const Destroyer& d) { return AttackInfoJson(d.attackInfo); })
      .Field("shakeForce", &Destroyer::shakeForce)
      .Field("rigBody", &Destroyer::rigBody)
      .Field("missile", &Destroyer::missile);

  // rb and startPosition are taken when the component starts, so before that they hold only their
  // initial values. Target is faced when the rocket is enabled; a value written in mid-flight does
  // not steer it. isCollided tells whether the current flight has already had its first contact.
  Reflection::Register<Rocket>("Rocket")
      .Value("attackInfo", [](const Rocket& r) { return AttackInfoJson(r.attackInfo); })
      .Field("Speed", &Rocket::Speed)
      .Field("maxLifetime", &Rocket::maxLifetime)
      .Field("airCraft", &Rocket::airCraft)
      .Field("Target", &Rocket::Target)
      .Field("rb", &Rocket::rb)
      .Field("startPosition", &Rocket::startPosition)
      .Field("shakeForce", &Rocket::shakeForce)
      .Field("isCollided", &Rocket::isCollided);

  // Mirrors Rocket, except that the link back to the firing unit is spaceShip and there is no
  // isCollided field.
  Reflection::Register<Bullet>("Bullet")
      .Value("attackInfo", [](const Bullet& b) { return AttackInfoJson(b.attackInfo); })
      .Field("Speed", &Bullet::Speed)
      .Field("maxLifetime", &Bullet::maxLifetime)
      .Field("spaceShip", &Bullet::spaceShip)
      .Field("Target", &Bullet::Target)
      .Field("rb", &Bullet::rb)
      .Field("startPosition", &Bullet::startPosition)
      .Field("shakeForce", &Bullet::shakeForce);

  // The ranges are written out here instead of using the shared constants. A poolSize of 0 is
  // outside its range of 1 to 200, while a bulletsToFire of 0 is inside its range of 0 to 100.
  auto pooling = Reflection::Register<BulletPooling>("BulletPooling");
  pooling.Field("attackButtons", &BulletPooling::attackButtons)
      .Field("attackImage", &BulletPooling::attackImage)
      .Field("bulletPrefab", &BulletPooling::bulletPrefab)
      .Field("explosionPrefab", &BulletPooling::explosionPrefab)
      .Field("poolSize", &BulletPooling::poolSize, {1, 200})
      .Field("fireRate", &BulletPooling::fireRate)
      .Field("timeDelayBetweenBullets", &BulletPooling::timeDelayBetweenBullets)
      .Field("bulletsToFire", &BulletPooling::bulletsToFire, {0, 100})
      .Field("selectSound", &BulletPooling::selectSound)
      .Field("bulletPool", &BulletPooling::bulletPool)
      .Field("explosionPool", &BulletPooling::explosionPool)
      .Field("lastFireTime", &BulletPooling::lastFireTime)
      .Field("selectedAnimal", &BulletPooling::selectedAnimal, {-1, 63})
      .Op("Fire", &BulletPooling::Fire)
      .Op("GetExplosionFromPool", std::function<void(BulletPooling&)>([](BulletPooling& b) { b.GetExplosionFromPool(); }));
  // Gives SelectAnimal0 to SelectAnimal9. The range of selectedAnimal reaches 63, so the field
  // spans more indexes than these operations do.
  for (int i = 0; i < kIndexedOps; ++i)
    pooling.Op("SelectAnimal" + std::to_string(i), std::function<void(BulletPooling&)>([i](BulletPooling& b) { b.SelectAnimal(i); }));

  // SelectedMissile is registered with the range -1 to 63, again wider than the ten numbered
  // operations below.
  auto launcher = Reflection::Register<MissileLauncher>("MissileLauncher");
  launcher.Field("attackButtons", &MissileLauncher::attackButtons)
      .Field("launchPads", &MissileLauncher::launchPads)
      .Field("missilePrefabs", &MissileLauncher::missilePrefabs)
      .Field("velocity", &MissileLauncher::velocity)
      .Field("poolSize", &MissileLauncher::poolSize, {1, 200})
      .Field("fireRate", &MissileLauncher::fireRate)
      .Field("shakeForce", &MissileLauncher::shakeForce)
      .Field("missiles", &MissileLauncher::missiles)
      .Field("selectSound", &MissileLauncher::selectSound)
      .Field("canFire", &MissileLauncher::canFire)
      .Field("SelectedMissile", &MissileLauncher::SelectedMissile, {-1, 63});
  // Two operations are added per index, twenty in all. Filling a pool takes the type index as an
  // argument here, unlike the Intialize operations of the strike launchers, so it needs numbered
  // versions as well. InitializeMissilePool3, for example, calls InitializeMissilePool(3) and does
  // not go through SelectMissile3.
  for (int i = 0; i < kIndexedOps; ++i) {
    launcher.Op("SelectMissile" + std::to_string(i),
                std::function<void(MissileLauncher&)>([i](MissileLauncher& m) { m.SelectMissile(i); }));
    launcher.Op("InitializeMissilePool" + std::to_string(i),
                std::function<void(MissileLauncher&)>([i](MissileLauncher& m) { m.InitializeMissilePool(i); }));
  }

  Reflection::Register<Missile>("Missile")
      .Field("missileSpeed", &Missile::missileSpeed)
      .Field("maxLifetime", &Missile::maxLifetime)
      .Field("target", &Missile::target)
      .Field("trailRenderer", &Missile::trailRenderer)
      .Field("lifetime", &Missile::lifetime);

  // The lightning and tornado types are registered from here, so whoever calls this function needs
  // no separate call for them.
  RegisterNaturalAttackTypes();
}

}  // namespace rubble
