/*
 * Calls the free camera's UpdateFrameRate on frames when that camera exists but is inactive or
 * disabled, and counts them.
 */
#include "game/vehicles/frame_rate_carry_on.h"

#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"

namespace rubble {

void FrameRateCarryOn::OnFrame() {
  CameraController* free = CameraShake::cameraController.Get();
  if (!free || free->IsActiveAndEnabled()) return;
  free->UpdateFrameRate();
  ++framesCarried;
}

}  // namespace rubble
