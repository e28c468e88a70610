/*
 * Scales the camera distance by speed: with the default values, 12.5 lies halfway and gives 1.15.
 */
#include "game/camera/zoom_out_on_motion_effect.h"

#include "platform/math/mathf.h"

namespace rubble {

float ZoomOutOnMotionEffect::GetDistanceIncreaseForSpeed(float speed) const {
  if (!enabled || speed <= startSpeed) return 1;
  return 1 + Lerp(startDistanceRatio, capDistanceRatio, InverseLerp(startSpeed, capSpeed, speed));
}

}  // namespace rubble
