#pragma once
// Static entry point of the camera shake for attacks.
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

struct CameraShaker;

struct CameraEffect {
  /// The shaker most recently enabled (kept when it is disabled); empty at first.
  static inline Handle<CameraShaker> cameraShaker;

  /// Untimed shake of power at world position; nothing without a shaker.
  static void Shake(Vec3 power, Vec3 position);
  /// Shake of time seconds; nothing without a shaker.
  static void Shake(Vec3 power, float time, Vec3 position);
};

}  // namespace rubble
