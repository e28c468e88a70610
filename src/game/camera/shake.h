#pragma once
// Continuous jitter of the object's local position around where it started.
#include "platform/core/component.h"
#include "platform/math/vec3.h"

namespace rubble {

struct Shake : ComponentOf<Shake> {
  Vec3 forceRange{1, 1, 1};    ///< per-axis jitter reach, local units
  float shakeDuration = 0.5f;  ///< seconds a jitter is held
  float shakeInterval = 0.1f;  ///< seconds between jitters
  Vec3 originalPosition;       ///< local position at start
  float shakeTimer = 0.0f;
  float intervalTimer = 0.0f;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace rubble
