/*
 * Speed sets the size of each sine and the game clock sets its position, so the offset does not
 * start from zero when a shake begins.
 */
#include "game/camera/motion_shake_effect.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rubble {

Vec3 MotionShakeEffect::Update(float speed, float deltaTime) {
  if (speed < startSpeed) {
    running = false;
    return {};
  }
  if (!running) {
    phase = 0;
    running = true;
  }
  phase += deltaTime;
  // With the defaults, a speed of 12.5 gives t = 0.5, hence 0.035 vertically and 0.05
  // horizontally.
  const float t = InverseLerp(startSpeed, capSpeed, speed);
  const float vertical = Lerp(verticalStartIntensity, verticalCapIntensity, t);
  const float horizontal = Lerp(horizontalStartIntensity, horizontalCapIntensity, t);
  const float clock = static_cast<float>(Time::Now());
  return {horizontal * std::sin(clock * horizontalSpeed + horizontalPhase * kPi),
          vertical * std::sin(clock * verticalSpeed + verticalPhase * kPi), 0};
}

}  // namespace rubble
