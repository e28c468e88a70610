/*
 * Supplies the strike units with pooled projectiles and explosions, scattered aim points and
 * single shots. FillUnitPools has to run before FireFromPool can find a projectile.
 */
#include "game/attacks/unit_fire.h"

#include "game/attacks/strike_flight.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"

namespace rubble {

void FillUnitPools(ObjectPool& projectiles, ObjectPool& explosions, const Handle<SceneObject>& projectileTemplate,
                   const Handle<SceneObject>& explosionTemplate, int count) {
  for (int i = 0; i < count; ++i) {
    if (const SceneObject* p = projectileTemplate.Get()) FillPool(projectiles, *p, 1);
    if (const SceneObject* e = explosionTemplate.Get()) FillPool(explosions, *e, 1);
  }
}

// The offset covers a square in x and y, not a disc: with radius 3 an aim point can be up to about
// 4.24 away.
Vec3 ScatterAround(Vec3 target, float radius) {
  const float u1 = Random::Range(-radius, radius);
  const float u2 = Random::Range(-radius, radius);
  return target + Vec3{u1, u2, 0};
}

SceneObject* FireFromPool(const ObjectPool& pool, const std::vector<Handle<SceneObject>>& firePoints, const Transform& unit,
                          const std::function<void(SceneObject&)>& prepare) {
  SceneObject* projectile = FirstInactive(pool);
  // Leaves before a fire point is drawn or a flash is touched, so a skipped shot has no visible
  // effect.
  if (!projectile) return nullptr;
  SceneObject* point = RandomPoint(firePoints);
  const Transform& from = point ? point->GetTransform() : unit;
  SceneObject* muzzle = point ? point->Child(0) : nullptr;
  if (muzzle) muzzle->SetActive(false);
  projectile->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
  // Runs while the projectile is placed but still inactive, so its settings are in place when
  // activation enables its components.
  if (prepare) prepare(*projectile);
  projectile->SetActive(true);
  if (muzzle) muzzle->SetActive(true);
  return projectile;
}

}  // namespace rubble
