#pragma once
// Motions of the strike units' moving parts, played while the part is active: a rotor turning
// at a steady rate and a wing flapping up and down. Both animate the part's local rotation from
// the pose it had when enabled, and put that pose back when disabled.
#include "platform/core/component.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace rubble {

/// Turns its object about a local axis at a steady rate.
struct RotorSpin : ComponentOf<RotorSpin> {
  Vec3 axis{0, 1, 0};           ///< local axis
  float degreesPerSecond = 900;
  float angle = 0;              ///< degrees turned since enabled (kept in [0, 360))

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  Quat rest;
};

/// Swings its object about a local axis: angle = amplitude x sin(2 pi x frequency x t + phase).
struct WingFlap : ComponentOf<WingFlap> {
  Vec3 axis{0, 0, 1};     ///< local hinge axis
  float amplitude = 35;   ///< degrees either way
  float frequency = 1.2f; ///< beats per second
  float phase = 0;        ///< radians; a mirrored wing uses the same phase with a mirrored axis
  float time = 0;         ///< seconds since enabled

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  /// The swing angle in degrees at t seconds.
  float AngleAt(float t) const;

 private:
  Quat rest;
};

}  // namespace rubble
