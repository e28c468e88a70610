/*
 * Forwards each request to the controller that the handle names at that moment.
 */
#include "game/camera/camera_shake.h"

#include "game/camera/camera_controller.h"

namespace rubble {

void CameraShake::ShakeCamera(float duration, float intensity) {
  if (CameraController* c = cameraController.Get()) c->ShakeCamera(duration, intensity);
}

}  // namespace rubble
