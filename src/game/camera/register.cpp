/*
 * Describes the camera components to the reflection registry under string names, so that their
 * settings and running state can be looked up by name. Members go in as member pointers, while
 * nested structs and derived facts go in as functions that build JSON from the instance at hand.
 * The small helpers in the unnamed namespace turn the orbit camera's nested structs into JSON, and
 * its long registration calls them. The single public function runs that registration and then
 * describes the other components itself.
 */
#include "game/camera/register.h"

#include "game/camera/camera_controller.h"
#include "game/camera/pan_bounds.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/camera/camera_shaker.h"
#include "game/camera/clipper.h"
#include "game/camera/look_at_targets.h"
#include "game/camera/shake.h"
#include "game/camera/third_person_camera.h"
#include "platform/core/reflection.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace rubble {

namespace {

// Serves the three configured rings and the computed cameraRing alike. The computed one turns
// green once a step has run, because GetCameraRing uses the constructor that takes no colour.
Json RingJson(const OrbitRing& r) {
  return Json{{"radius", r.radius}, {"height", r.height}, {"color", ToJson(r.color)}};
}

// The two ratios are extra distance, not multipliers: a capDistanceRatio of 0.3 means 1.3 times
// the distance at capSpeed, so 5 units become 6.5.
Json ZoomJson(const ZoomOutOnMotionEffect& z) {
  return Json{{"enabled", z.enabled},
              {"startSpeed", z.startSpeed},
              {"capSpeed", z.capSpeed},
              {"startDistanceRatio", z.startDistanceRatio},
              {"capDistanceRatio", z.capDistanceRatio}};
}

// Mixes settings with run state: phase and running change through Start and Stop, while the rest
// is configuration.
Json ShakeJson(const MotionShakeEffect& m) {
  return Json{{"enabled", m.enabled},
              {"startSpeed", m.startSpeed},
              {"capSpeed", m.capSpeed},
              {"verticalStartIntensity", m.verticalStartIntensity},
              {"verticalCapIntensity", m.verticalCapIntensity},
              {"verticalSpeed", m.verticalSpeed},
              {"verticalPhase", m.verticalPhase},
              {"horizontalStartIntensity", m.horizontalStartIntensity},
              {"horizontalCapIntensity", m.horizontalCapIntensity},
              {"horizontalSpeed", m.horizontalSpeed},
              {"horizontalPhase", m.horizontalPhase},
              {"phase", m.phase},
              {"running", m.running}};
}

// The names are separate string literals, so renaming a member leaves its published name as it
// was. The entries from cameraTranslation down are mostly results of the latest step;
// cameraTranslation and referenceHeight also feed the next one. noClippingHeight and
// noClippingDistance are refreshed only while avoidClipping is on, and otherwise keep their last
// values.
void RegisterThirdPersonCamera() {
  // With the default rings, a referenceHeight of 0 lies a quarter of the way from bottom (-1) to
  // middle (3). The radius grows on that stretch, so the square root of 0.25 is used and
  // cameraRing shows 1 + 4 * 0.5 = 3.
  Reflection::Register<ThirdPersonCamera>("ThirdPersonCamera")
      .Field("showGizmos", &ThirdPersonCamera::showGizmos)
      .Field("editorPreview", &ThirdPersonCamera::editorPreview)
      .Field("follow", &ThirdPersonCamera::follow)
      .Field("lookAt", &ThirdPersonCamera::lookAt)
      .Value("topRing", [](const ThirdPersonCamera& c) { return RingJson(c.topRing); })
      .Value("middleRing", [](const ThirdPersonCamera& c) { return RingJson(c.middleRing); })
      .Value("bottomRing", [](const ThirdPersonCamera& c) { return RingJson(c.bottomRing); })
      .Field("lockHeight", &ThirdPersonCamera::lockHeight)
      .Field("fixedHeight", &ThirdPersonCamera::fixedHeight)
      .Field("lockTranslation", &ThirdPersonCamera::lockTranslation)
      .Field("fixedTranslation", &ThirdPersonCamera::fixedTranslation)
      .Field("avoidClipping", &ThirdPersonCamera::avoidClipping)
      .Field("avoidClippingLayerMask", &ThirdPersonCamera::avoidClippingLayerMask)
      .Field("clipDistance", &ThirdPersonCamera::clipDistance)
      .Field("clippingOffset", &ThirdPersonCamera::clippingOffset)
      .Field("horizontalTilt", &ThirdPersonCamera::horizontalTilt)
      .Field("horizontalOffset", &ThirdPersonCamera::horizontalOffset)
      .Field("verticalTilt", &ThirdPersonCamera::verticalTilt)
      .Field("verticalOffset", &ThirdPersonCamera::verticalOffset)
      .Field("useTargetNormal", &ThirdPersonCamera::useTargetNormal)
      .Field("captureCursor", &ThirdPersonCamera::captureCursor)
      .Field("horizontalAxis", &ThirdPersonCamera::horizontalAxis)
      .Field("horizontalSensitivity", &ThirdPersonCamera::horizontalSensitivity)
      .Field("invertX", &ThirdPersonCamera::invertX)
      .Field("verticalAxis", &ThirdPersonCamera::verticalAxis)
      .Field("verticalSensitivity", &ThirdPersonCamera::verticalSensitivity)
      .Field("invertY", &ThirdPersonCamera::invertY)
      .Value("zoomOutOnMotion", [](const ThirdPersonCamera& c) { return ZoomJson(c.zoomOutOnMotion); })
      .Value("motionShake", [](const ThirdPersonCamera& c) { return ShakeJson(c.motionShake); })
      .Field("cameraTranslation", &ThirdPersonCamera::cameraTranslation)
      .Field("verticalMultiplier", &ThirdPersonCamera::verticalMultiplier)
      .Field("referenceHeight", &ThirdPersonCamera::referenceHeight)
      .Field("referenceDistance", &ThirdPersonCamera::referenceDistance)
      .Field("noClippingHeight", &ThirdPersonCamera::noClippingHeight)
      .Field("noClippingDistance", &ThirdPersonCamera::noClippingDistance)
      .Value("cameraRing", [](const ThirdPersonCamera& c) { return RingJson(c.cameraRing); })
      .Field("up", &ThirdPersonCamera::up)
      .Field("right", &ThirdPersonCamera::right)
      .Field("forward", &ThirdPersonCamera::forward);
}

}  // namespace

// Needs no live component, since it passes only member pointers and lambdas without captures.
void RegisterCameraTypes() {
  RegisterThirdPersonCamera();

  // The "registered" value is computed on each read: it is true only for the shaker that
  // CameraEffect currently points to, so at most one instance reports true. The routine handle is
  // left out; isShaking stands for it.
  Reflection::Register<CameraShaker>("CameraShaker")
      .Field("shakeduration", &CameraShaker::shakeduration)
      .Field("maxDistance", &CameraShaker::maxDistance)
      .Field("shakeMultiplier", &CameraShaker::shakeMultiplier)
      .Field("originalPosition", &CameraShaker::originalPosition)
      .Field("shakePosition", &CameraShaker::shakePosition)
      .Field("shakeForce", &CameraShaker::shakeForce)
      .Field("isShaking", &CameraShaker::isShaking)
      .Value("registered", [](const CameraShaker& s) { return Json(CameraEffect::cameraShaker.Get() == &s); });

  // When a PanBounds with a valid view sits on the same object, it rewrites minX to maxZ every
  // frame, so a limit changed by hand there lasts only until its next frame. Recenter is a method,
  // hence Op.
  Reflection::Register<CameraController>("CameraController")
      .Field("fpsCount", &CameraController::fpsCount)
      .Field("moveSpeed", &CameraController::moveSpeed)
      .Field("minX", &CameraController::minX)
      .Field("maxX", &CameraController::maxX)
      .Field("minZ", &CameraController::minZ)
      .Field("maxZ", &CameraController::maxZ)
      .Field("initialPinchDistance", &CameraController::initialPinchDistance)
      .Field("mainCamera", &CameraController::mainCamera)
      .Field("deltaTime", &CameraController::deltaTime)
      .Value("registered",
             [](const CameraController& c) { return Json(CameraShake::cameraController.Get() == &c); })
      .Field("homePosition", &CameraController::homePosition)
      .Field("homeFieldOfView", &CameraController::homeFieldOfView)
      .Op("Recenter", &CameraController::Recenter);

  // The computed limits are not kept here; read them from the CameraController on the same object.
  // halfX and halfZ are half sizes, so 100 describes ground 200 units across.
  Reflection::Register<PanBounds>("PanBounds")
      .Field("halfX", &PanBounds::halfX)
      .Field("halfZ", &PanBounds::halfZ)
      .Field("viewOffset", &PanBounds::viewOffset)
      .Field("viewEuler", &PanBounds::viewEuler);

  // The last three entries are run state; the first three are settings.
  Reflection::Register<Shake>("Shake")
      .Field("forceRange", &Shake::forceRange)
      .Field("shakeDuration", &Shake::shakeDuration)
      .Field("shakeInterval", &Shake::shakeInterval)
      .Field("originalPosition", &Shake::originalPosition)
      .Field("shakeTimer", &Shake::shakeTimer)
      .Field("intervalTimer", &Shake::intervalTimer);

  // The current angles and their limits are in degrees, whereas the two speeds scale drag input.
  Reflection::Register<Clipper>("Clipper")
      .Field("clipper", &Clipper::clipper)
      .Field("rotationSpeedY", &Clipper::rotationSpeedY)
      .Field("rotationSpeedZ", &Clipper::rotationSpeedZ)
      .Field("minYRotation", &Clipper::minYRotation)
      .Field("maxYRotation", &Clipper::maxYRotation)
      .Field("minZRotation", &Clipper::minZRotation)
      .Field("maxZRotation", &Clipper::maxZRotation)
      .Field("currentYRotation", &Clipper::currentYRotation)
      .Field("currentZRotation", &Clipper::currentZRotation);

  // target may name an inactive object, because it is kept when no entry of targets is active.
  Reflection::Register<LookAtTargets>("LookAtTargets")
      .Field("targets", &LookAtTargets::targets)
      .Field("target", &LookAtTargets::target);
}

}  // namespace rubble
