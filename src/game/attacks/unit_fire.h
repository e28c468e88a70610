#pragma once
// How a strike unit arms itself and fires: its two pools (projectiles and explosions, filled
// alternately at the unit's first activation), the scatter of aim points around the target, and
// one shot from a random fire point with the fire point's muzzle flash restarted.
#include <functional>
#include <vector>

#include "game/attacks/object_pool.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;
class Transform;

/// Appends count inactive copies of each template to its pool, one of each in turn. A missing
/// template leaves its pool empty (the unit then skips its shots or shows no explosions).
void FillUnitPools(ObjectPool& projectiles, ObjectPool& explosions, const Handle<SceneObject>& projectileTemplate,
                   const Handle<SceneObject>& explosionTemplate, int count);

/// target + (u1, u2, 0) with u1 then u2 drawn uniformly from [-radius, radius].
Vec3 ScatterAround(Vec3 target, float radius);

/// One shot: the first free projectile of the pool is placed at a random fire point (at the
/// unit itself when it has none), prepared by `prepare`, and activated; the fire point's first
/// child (its muzzle flash) is switched off before and on after, so the flash restarts.
/// Returns the projectile, or nullptr when the pool has none free (the shot is skipped).
SceneObject* FireFromPool(const ObjectPool& pool, const std::vector<Handle<SceneObject>>& firePoints, const Transform& unit,
                          const std::function<void(SceneObject&)>& prepare);

}  // namespace rubble
