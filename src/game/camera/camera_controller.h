#pragma once
// The free camera of the gameplay scene: pans by drag within x/z limits, zooms by pinch or the
// mouse wheel (field of view 20..60 degrees), shows a frame-rate readout and offers a simple random shake
// that attacks reach through CameraShake::ShakeCamera.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace rubble {

class Camera;
class Text;

struct CameraController : ComponentOf<CameraController> {
  static constexpr float kMinFieldOfView = 20.0f;
  static constexpr float kMaxFieldOfView = 60.0f;
  /// Field-of-view degrees per pixel of pinch widening, per frame.
  static constexpr float kPinchRate = -0.01f;
  /// Field-of-view degrees per notch of the mouse wheel (forward zooms in).
  static constexpr float kWheelStep = 3.0f;

  Handle<Text> fpsCount;  ///< frame-rate readout; may be empty
  float moveSpeed = 1.0f;  ///< world units per unit of drag axis per second
  float minX = -5.0f, maxX = 5.0f;
  float minZ = -5.0f, maxZ = 5.0f;
  float initialPinchDistance = 0.0f;  ///< pixels when the current pinch began; 0 without a pinch
  Handle<Camera> mainCamera;          ///< the scene's main camera, taken at start
  float deltaTime = 0.0f;             ///< smoothed frame time, seconds

  /// Random jitter of this object's local position for duration seconds, up to intensity per axis.
  void ShakeCamera(float duration, float intensity);

  void OnStart() override;
  void OnFrame() override;
  /// One frame of the frame-rate readout (part of every frame of the camera; callable from
  /// elsewhere while the camera is hidden, so the readout keeps counting).
  void UpdateFrameRate();

 private:
  Routine ShakeRoutine(float duration, float intensity);
};

}  // namespace rubble
