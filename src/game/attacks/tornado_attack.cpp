/*
 * Keeps a single tornado ready and reuses it: OnStart copies the template once, and each Launch
 * moves and activates that copy.
 */
#include "game/attacks/tornado_attack.h"

#include "game/camera/camera_effect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/raycast_hit.h"

namespace rubble {

void TornadoAttack::OnStart() {
  const SceneObject* prefab = tornadoAttackPrefab.Get();
  if (!prefab) {
    Log::Warning("TornadoAttack on \"" + Object().Path() + "\" has no tornado template.");
    return;
  }
  SceneObject& copy = Engine::Current().Copy(*prefab);
  copy.SetActive(false);
  tornadoAttack = copy;
}

// Without a copy the launch still shakes the camera and records the hit point.
void TornadoAttack::Launch(const RaycastHit& hitInfo) {
  CameraEffect::Shake(shakeForce, 5.0f, GetTransform().Position());
  if (SceneObject* tornado = tornadoAttack.Get()) {
    Transform& t = tornado->GetTransform();
    // Moved before it is activated, so a component that reads its position on enable gets the new
    // spot.
    t.SetPosition({hitInfo.point.x, t.Position().y, hitInfo.point.z});
    tornado->SetActive(true);
  }
  attackInfo.hitPoint = hitInfo.point;
}

}  // namespace rubble
