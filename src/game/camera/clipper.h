#pragma once
// Turns its object by drag within yaw (y) and roll (z) limits and turns another object to face it.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SceneObject;

struct Clipper : ComponentOf<Clipper> {
  Handle<SceneObject> clipper;  ///< turned to face this object each frame; may be empty
  float rotationSpeedY = 100.0f;  ///< degrees per unit of "Mouse X" per second
  float rotationSpeedZ = 100.0f;  ///< degrees per unit of "Mouse Y" per second
  float minYRotation = -45.0f, maxYRotation = 45.0f;
  float minZRotation = -45.0f, maxZRotation = 45.0f;
  float currentYRotation = 0.0f;  ///< degrees; the object's Euler y at start
  float currentZRotation = 0.0f;  ///< degrees; the object's Euler z at start

  /// Wraps once (below -360: +360; then above 360: -360) and clamps to [min, max]. Degrees.
  static float ClampAngle(float angle, float min, float max);

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace rubble
