#pragma once
// The free camera of the gameplay scene: pans by drag within x/z limits, zooms by pinch or the
// mouse wheel (field of view 20..60 degrees), shows a frame-rate readout and offers a simple random shake
// that attacks reach through CameraShake::ShakeCamera. Home, or a double tap on empty ground
// while no attack is chosen, brings it back to where it started (position and zoom).
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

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

  /// Two taps at most this far apart in time (real seconds) and space (pixels) are a double tap.
  static constexpr double kDoubleTapSeconds = 0.4;
  static constexpr float kDoubleTapPixels = 60.0f;

  Vec3 homePosition;        ///< the camera's position when it started
  float homeFieldOfView = 0;  ///< the main camera's field of view when it started

  /// Random jitter of this object's local position for duration seconds, up to intensity per axis.
  void ShakeCamera(float duration, float intensity);
  /// Back to the starting view: position and zoom.
  void Recenter();

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  /// One frame of the frame-rate readout (part of every frame of the camera; callable from
  /// elsewhere while the camera is hidden, so the readout keeps counting).
  void UpdateFrameRate();

 private:
  Routine ShakeRoutine(float duration, float intensity);
  void OnTap(Vec2 screen);
  double lastGroundTap = -1;  ///< real time of the last tap on empty ground, -1 for none
  Vec2 lastGroundTapAt;
};

}  // namespace rubble
