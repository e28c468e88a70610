#include "game/attacks/register.h"

#include <string>

#include "game/attacks/bullet.h"
#include "game/attacks/bullet_pooling.h"
#include "game/attacks/destroyer.h"
#include "game/attacks/missile.h"
#include "game/attacks/missile_launcher.h"
#include "game/attacks/natural_register.h"
#include "game/attacks/rocket.h"
#include "platform/audio/sound_source.h"
#include "platform/core/reflection.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/trail_renderer.h"

namespace rubble {
namespace {

// Buttons bound in the scene pass a type index; each index gets its own no-argument operation.
constexpr int kIndexedOps = 10;

Json AttackInfoJson(const AttackInfo& a) {
  return Json{{"damage", a.damage}, {"damageRadius", a.damageRadius}, {"hitPoint", ToJson(a.hitPoint)}};
}

}  // namespace

void RegisterAttacksTypes() {
  Reflection::Register<Destroyer>("Destroyer")
      .Field("lifeTime", &Destroyer::lifeTime)
      .Field("forceToAdd", &Destroyer::forceToAdd)
      .Field("dustParticles", &Destroyer::dustParticles)
      .Value("attackInfo", [](const Destroyer& d) { return AttackInfoJson(d.attackInfo); })
      .Field("shakeForce", &Destroyer::shakeForce)
      .Field("rigBody", &Destroyer::rigBody)
      .Field("missile", &Destroyer::missile);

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

  Reflection::Register<Bullet>("Bullet")
      .Value("attackInfo", [](const Bullet& b) { return AttackInfoJson(b.attackInfo); })
      .Field("Speed", &Bullet::Speed)
      .Field("maxLifetime", &Bullet::maxLifetime)
      .Field("spaceShip", &Bullet::spaceShip)
      .Field("Target", &Bullet::Target)
      .Field("rb", &Bullet::rb)
      .Field("startPosition", &Bullet::startPosition)
      .Field("shakeForce", &Bullet::shakeForce);

  auto pooling = Reflection::Register<BulletPooling>("BulletPooling");
  pooling.Field("attackButtons", &BulletPooling::attackButtons)
      .Field("attackImage", &BulletPooling::attackImage)
      .Field("bulletPrefab", &BulletPooling::bulletPrefab)
      .Field("explosionPrefab", &BulletPooling::explosionPrefab)
      .Field("poolSize", &BulletPooling::poolSize)
      .Field("fireRate", &BulletPooling::fireRate)
      .Field("timeDelayBetweenBullets", &BulletPooling::timeDelayBetweenBullets)
      .Field("bulletsToFire", &BulletPooling::bulletsToFire)
      .Field("selectSound", &BulletPooling::selectSound)
      .Field("bulletPool", &BulletPooling::bulletPool)
      .Field("explosionPool", &BulletPooling::explosionPool)
      .Field("lastFireTime", &BulletPooling::lastFireTime)
      .Field("selectedAnimal", &BulletPooling::selectedAnimal)
      .Op("Fire", &BulletPooling::Fire)
      .Op("GetExplosionFromPool", std::function<void(BulletPooling&)>([](BulletPooling& b) { b.GetExplosionFromPool(); }));
  for (int i = 0; i < kIndexedOps; ++i)
    pooling.Op("SelectAnimal" + std::to_string(i), std::function<void(BulletPooling&)>([i](BulletPooling& b) { b.SelectAnimal(i); }));

  auto launcher = Reflection::Register<MissileLauncher>("MissileLauncher");
  launcher.Field("attackButtons", &MissileLauncher::attackButtons)
      .Field("launchPads", &MissileLauncher::launchPads)
      .Field("missilePrefabs", &MissileLauncher::missilePrefabs)
      .Field("velocity", &MissileLauncher::velocity)
      .Field("poolSize", &MissileLauncher::poolSize)
      .Field("fireRate", &MissileLauncher::fireRate)
      .Field("shakeForce", &MissileLauncher::shakeForce)
      .Field("missiles", &MissileLauncher::missiles)
      .Field("selectSound", &MissileLauncher::selectSound)
      .Field("canFire", &MissileLauncher::canFire)
      .Field("SelectedMissile", &MissileLauncher::SelectedMissile);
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

  RegisterNaturalAttackTypes();
}

}  // namespace rubble
