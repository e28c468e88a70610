/*
 * Both overloads look up the handle at call time, so a request goes to whichever shaker is
 * registered then.
 */
#include "game/camera/camera_effect.h"

#include "game/camera/camera_shaker.h"

namespace rubble {

void CameraEffect::Shake(Vec3 power, Vec3 position) {
  if (CameraShaker* s = cameraShaker.Get()) s->Shake(power, position);
}

void CameraEffect::Shake(Vec3 power, float time, Vec3 position) {
  if (CameraShaker* s = cameraShaker.Get()) s->Shake(power, time, position);
}

}  // namespace rubble
