#pragma once
// Static entry point of the free camera's random shake.
#include "platform/core/handle.h"

namespace rubble {

struct CameraController;

struct CameraShake {
  /// The controller most recently started; empty at first.
  static inline Handle<CameraController> cameraController;

  /// Random shake of duration seconds with per-axis intensity; nothing without a controller.
  static void ShakeCamera(float duration, float intensity);
};

}  // namespace rubble
