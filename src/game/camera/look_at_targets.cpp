/*
 * The scan covers the whole list each frame, so a later active entry wins over an earlier one.
 */
#include "game/camera/look_at_targets.h"

#include "platform/core/scene_object.h"

namespace rubble {

void LookAtTargets::OnFrame() {
  for (const Handle<SceneObject>& h : targets)
    if (SceneObject* o = h.Get(); o && o->ActiveSelf()) target = h;
  if (SceneObject* o = target.Get()) GetTransform().LookAt(o->GetTransform().Position(), Vec3::Up());
}

}  // namespace rubble
