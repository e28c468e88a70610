#pragma once
// The lightning strike: a hidden bolt object that the natural-attacks launcher places and calls
// Launch on with the ray hit of a tap. The bolt turns toward the hit, shows itself and, for a
// building piece or a traffic car, shakes the camera at 0.2 s, raises dust at 0.45 s (buildings
// only) and deals the damage and hides at 0.5 s. Any other hit only shows the bolt for lifeTime.
#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class Collider;
class SceneObject;
struct RaycastHit;

struct LightningAttack : ComponentOf<LightningAttack> {
  Handle<SceneObject> dustEffect;     ///< template of the dust shown at a building hit; may be empty
  AttackInfo attackInfo;              ///< damage record; hitPoint is written at each building or car hit
  float lifeTime = 3;                 ///< longest time the bolt stays shown, seconds of game time
  Vec3 shakeForce;                    ///< camera-shake power of a building or car hit
  Handle<SceneObject> dustPartClone;  ///< this bolt's own dust, made at the first building hit

  /// Strikes at the hit (called while the bolt is hidden, after it was moved to its start).
  void Launch(const RaycastHit& hitInfo);
  /// Hides the bolt lifeTime seconds after it was shown.
  Routine LifeTime();
  /// The building-hit timeline. The collider is held weakly: a piece destroyed meanwhile takes no damage.
  Routine delayDest(Handle<Collider> coll);
  /// The car-hit timeline (no dust).
  Routine delayCarDest(Handle<Collider> coll);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rubble
