#pragma once
// A plain tornado launcher: at start it makes one hidden copy of its template; Launch shakes the
// camera and sets that copy down at the tapped spot, at the copy's own height.
#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;
struct RaycastHit;

struct TornadoAttack : ComponentOf<TornadoAttack> {
  Handle<SceneObject> tornadoAttackPrefab;  ///< template of the tornado
  Handle<SceneObject> tornadoAttack;        ///< the copy, made at start
  Vec3 shakeForce;                          ///< camera-shake power at launch (5 s)
  AttackInfo attackInfo;                    ///< receives the hit point of each launch

  void Launch(const RaycastHit& hitInfo);

  void OnStart() override;
};

}  // namespace rubble
