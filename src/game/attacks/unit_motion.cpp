/*
 * Both components store the local rotation on enable and rebuild the pose each frame as that
 * rotation times one fresh turn, so rounding does not build up in the transform.
 */
#include "game/attacks/unit_motion.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

void RotorSpin::OnEnable() {
  rest = GetTransform().LocalRotation();
  angle = 0;
}

void RotorSpin::OnDisable() { GetTransform().SetLocalRotation(rest); }

void RotorSpin::OnFrame() {
  angle = std::fmod(angle + degreesPerSecond * Time::Delta(), 360.0f);
  // fmod keeps the sign of its first argument, so a negative rate can leave -30, which becomes 330
  // here.
  if (angle < 0) angle += 360.0f;
  GetTransform().SetLocalRotation(rest * Quat::AngleAxis(angle, axis));
}

void WingFlap::OnEnable() {
  rest = GetTransform().LocalRotation();
  time = 0;
}

void WingFlap::OnDisable() { GetTransform().SetLocalRotation(rest); }

float WingFlap::AngleAt(float t) const { return amplitude * std::sin(2.0f * kPi * frequency * t + phase); }

void WingFlap::OnFrame() {
  time += Time::Delta();
  GetTransform().SetLocalRotation(rest * Quat::AngleAxis(AngleAt(time), axis));
}

}  // namespace rubble
