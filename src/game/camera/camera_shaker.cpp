#include "game/camera/camera_shaker.h"

#include <cmath>

#include "game/camera/camera_effect.h"
#include "game/touch/touchpad.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/services/haptics.h"

namespace rubble {

namespace {
constexpr float kEaseRate = 2.5f;     // force decay and follow rate, per second
constexpr float kReturnRate = 5.0f;   // ease back to the origin once the force is spent
constexpr double kWobbleRate = 80.0;  // radians per second of game time
}  // namespace

CameraShaker::CameraShaker(const CameraShaker& o)
    : ComponentOf<CameraShaker>(o),
      shakeduration(o.shakeduration),
      maxDistance(o.maxDistance),
      shakeMultiplier(o.shakeMultiplier) {}

void CameraShaker::PlayShakePulse() {
  // The pulse comes with every shake; it does not consult the vibration setting.
  Haptics::PlayEmphasis(1.0f, 1.0f);
}

void CameraShaker::OnEnable() { CameraEffect::cameraShaker = this; }

void CameraShaker::OnDisable() {
  // A deactivated object ends its routines; finish the shake here so the camera is not left
  // displaced and later shakes are not refused forever.
  if (isShaking) {
    GetTransform().SetLocalPosition(originalPosition);
    isShaking = false;
  }
}

void CameraShaker::Shake(Vec3 power, Vec3 position) { Begin(power, position, shakeduration); }

void CameraShaker::Shake(Vec3 power, float time, Vec3 position) { Begin(power, position, time); }

void CameraShaker::Begin(Vec3 power, Vec3 position, float duration) {
  if (isShaking) return;
  originalPosition = GetTransform().LocalPosition();
  shakePosition = position;
  shakeForce = -power;
  shakeCoroutine = StartRoutine(ShakeRoutine(duration));
}

Routine CameraShaker::ShakeRoutine(float duration) {
  isShaking = true;
  float elapsed = 0;
  PlayShakePulse();
  Transform& t = GetTransform();
  for (;;) {
    if (elapsed >= duration || Touchpad::isBeingDrag) {
      t.SetLocalPosition(originalPosition);
      isShaking = false;
      co_return;
    }
    const float dt = Time::Delta();
    if (!(shakeForce == Vec3::Zero())) {
      shakeForce = Vec3::Lerp(shakeForce, Vec3::Zero(), Clamp01(dt * kEaseRate));
      const float w = static_cast<float>(std::cos(Time::Now() * kWobbleRate));
      const float k = maxDistance > 0
                          ? Clamp(maxDistance - Vec3::Distance(t.Position(), shakePosition), 0.0f, maxDistance) /
                                maxDistance
                          : 0.0f;
      const Vec3 target = originalPosition + shakeForce * (w * k * shakeMultiplier);
      t.SetLocalPosition(Vec3::Lerp(t.LocalPosition(), target, Clamp01(dt * kEaseRate)));
    } else {
      t.SetLocalPosition(Vec3::Lerp(t.LocalPosition(), originalPosition, Clamp01(dt * kReturnRate)));
    }
    elapsed += dt;
    co_await NextFrame();
  }
}

}  // namespace rubble
