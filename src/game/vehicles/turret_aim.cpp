#include "game/vehicles/turret_aim.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/quat.h"

namespace rubble {

void TurretAim::OnFrame() {
  SceneObject* camera = aimCamera.Get();
  if (!camera) return;
  Vec3 view = camera->GetTransform().Forward();
  view.y = 0;
  // A camera looking straight down gives no heading to follow.
  if (view.SqrLength() < 1e-6f) return;
  Transform& t = GetTransform();
  const Quat goal = Quat::LookRotation(view.Normalized(), Vec3::Up());
  t.SetRotation(Quat::RotateTowards(t.Rotation(), goal, turnSpeed * Time::Delta()));
}

}  // namespace rubble
