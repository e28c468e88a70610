#include "game/camera/register.h"

#include "game/camera/camera_controller.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/camera/camera_shaker.h"
#include "game/camera/clipper.h"
#include "game/camera/look_at_targets.h"
#include "game/camera/shake.h"
#include "platform/core/reflection.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace rubble {

void RegisterCameraTypes() {
  Reflection::Register<CameraShaker>("CameraShaker")
      .Field("shakeduration", &CameraShaker::shakeduration)
      .Field("maxDistance", &CameraShaker::maxDistance)
      .Field("shakeMultiplier", &CameraShaker::shakeMultiplier)
      .Field("originalPosition", &CameraShaker::originalPosition)
      .Field("shakePosition", &CameraShaker::shakePosition)
      .Field("shakeForce", &CameraShaker::shakeForce)
      .Field("isShaking", &CameraShaker::isShaking)
      .Value("registered", [](const CameraShaker& s) { return Json(CameraEffect::cameraShaker.Get() == &s); });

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
             [](const CameraController& c) { return Json(CameraShake::cameraController.Get() == &c); });

  Reflection::Register<Shake>("Shake")
      .Field("forceRange", &Shake::forceRange)
      .Field("shakeDuration", &Shake::shakeDuration)
      .Field("shakeInterval", &Shake::shakeInterval)
      .Field("originalPosition", &Shake::originalPosition)
      .Field("shakeTimer", &Shake::shakeTimer)
      .Field("intervalTimer", &Shake::intervalTimer);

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

  Reflection::Register<LookAtTargets>("LookAtTargets")
      .Field("targets", &LookAtTargets::targets)
      .Field("target", &LookAtTargets::target);
}

}  // namespace rubble
