#pragma once
// A camera that orbits one object (follow) and faces another (lookAt). It moves on a surface of
// revolution that three rings (top, middle, bottom) describe around the followed object: one
// named input axis raises and lowers it between the rings, the other turns it around. Once per
// physics step, while the world runs, it keeps itself out of geometry by a ray cast, tilts and
// offsets its view, pulls back with the followed body's speed and sways with it.
//
// Degenerate geometry (an up vector along world x, a camera on top of its target, a zero clip
// length, rounding below zero under a square root) is caught where it arises, so the camera
// never receives a value that is not finite.
#include <string>

#include "game/camera/motion_shake_effect.h"
#include "game/camera/orbit_ring.h"
#include "game/camera/zoom_out_on_motion_effect.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"
#include "platform/physics/layers.h"

namespace rubble {

class SceneObject;

struct ThirdPersonCamera : ComponentOf<ThirdPersonCamera> {
  bool showGizmos = true;     ///< tools only
  bool editorPreview = true;  ///< tools only
  Handle<SceneObject> follow;  ///< object orbited
  Handle<SceneObject> lookAt;  ///< object faced
  OrbitRing topRing{2, 1.4f, Color::Red()};
  OrbitRing middleRing{5, 3, Color::Red()};
  OrbitRing bottomRing{1, -1, Color::Red()};
  bool lockHeight = false;
  float fixedHeight = 0.5f;
  bool lockTranslation = false;
  float fixedTranslation = 0;  ///< degrees
  bool avoidClipping = true;
  LayerMask avoidClippingLayerMask = layers::kNone;
  float clipDistance = 5;      ///< longest clipping ray, world units
  float clippingOffset = 0;    ///< distance kept in front of a hit, world units
  float horizontalTilt = 0;    ///< degrees
  float horizontalOffset = 0;  ///< world units along the camera's right
  float verticalTilt = 0;      ///< degrees
  float verticalOffset = 0;    ///< world units along the camera's up
  bool useTargetNormal = true;
  bool captureCursor = false;  ///< no cursor to capture on a touch screen
  std::string horizontalAxis = "Mouse X";
  float horizontalSensitivity = 1;
  bool invertX = false;
  std::string verticalAxis = "Mouse Y";
  float verticalSensitivity = 0.8f;
  bool invertY = true;
  ZoomOutOnMotionEffect zoomOutOnMotion;
  MotionShakeEffect motionShake;
  float cameraTranslation = 0;  ///< degrees around up, kept in [0, 360]
  float verticalMultiplier = 10;
  float referenceHeight = 0;
  float referenceDistance = 0;
  float noClippingHeight = 0;
  float noClippingDistance = 0;
  OrbitRing cameraRing;
  Vec3 up, right, forward;  ///< orbit basis of the current step

  void SetFollow(SceneObject* o);
  void SetLookAt(SceneObject* o);
  /// Stores the ring at that position; other values change nothing.
  void SetOrbitRing(OrbitPosition position, const OrbitRing& ring);
  void SetLockHeight(bool v) { lockHeight = v; }
  void SetLockTranslation(bool v) { lockTranslation = v; }
  void SetAvoidClipping(bool v) { avoidClipping = v; }
  void SetClipDistance(float v) { clipDistance = v; }
  void SetClippingOffset(float v) { clippingOffset = v; }
  void SetHorizontalTilt(float v) { horizontalTilt = v; }
  void SetHorizontalOffset(float v) { horizontalOffset = v; }
  void SetVerticalTilt(float v) { verticalTilt = v; }
  void SetVerticalOffset(float v) { verticalOffset = v; }
  void SetUseTargetNormal(bool v) { useTargetNormal = v; }
  void SetCaptureCursor(bool v) { captureCursor = v; }
  void SetHorizontalAxis(std::string v) { horizontalAxis = std::move(v); }
  void SetHorizontalSensitivity(float v) { horizontalSensitivity = v; }
  void SetInvertX(bool v) { invertX = v; }
  void SetVerticalAxis(std::string v) { verticalAxis = std::move(v); }
  void SetVerticalSensitivity(float v) { verticalSensitivity = v; }
  void SetInvertY(bool v) { invertY = v; }
  void SetZoomOutOnMotion(const ZoomOutOnMotionEffect& v) { zoomOutOnMotion = v; }
  void SetMotionShake(const MotionShakeEffect& v) { motionShake = v; }

  enum class Inputs { Read, Ignore };
  /// One step of the orbit (what the physics step runs). Inputs::Ignore places the camera for
  /// its current height and angle without reading the axes (before its controls exist).
  void Step(Inputs inputs = Inputs::Read);

  void OnStart() override;
  void OnFixedStep() override;

 private:
  void ReadInputs();
  OrbitRing GetCameraRing() const;
  float EaseLerpRingRadius(const OrbitRing& r1, const OrbitRing& r2) const;
  void CorrectClipping(float borderDistance);
  void ApplyPositionOffset();
  void ApplyEffects(float speed, bool hasBody);
};

}  // namespace rubble
