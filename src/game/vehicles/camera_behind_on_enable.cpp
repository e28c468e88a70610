#include "game/vehicles/camera_behind_on_enable.h"

#include <cmath>

#include "game/camera/third_person_camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rubble {

void CameraBehindOnEnable::OnEnable() {
  auto* camera = Object().GetComponent<ThirdPersonCamera>();
  if (!camera) return;
  SceneObject* target = camera->follow.Get();
  if (!target) return;
  const Vec3 heading = target->GetTransform().Forward();
  // At angle 0 the camera sits on +x of its target; the heading's yaw plus 90 degrees turns it
  // to the opposite of the heading.
  float angle = std::atan2(heading.x, heading.z) * kRadToDeg + 90.0f;
  if (!std::isfinite(angle)) angle = 0;
  while (angle >= 360) angle -= 360;
  while (angle < 0) angle += 360;
  camera->cameraTranslation = angle;
  camera->referenceHeight = camera->middleRing.height;
  if (Time::Scale() > 0) camera->Step(ThirdPersonCamera::Inputs::Ignore);
}

}  // namespace rubble
