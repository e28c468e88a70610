#pragma once
// A decaying, distance-weighted shake of the camera's local position, with one haptic pulse per
// shake. Attacks reach the most recently enabled shaker through CameraEffect::Shake.
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/math/vec3.h"

namespace rubble {

struct CameraShaker : ComponentOf<CameraShaker> {
  float shakeduration = 3.0f;    ///< seconds an untimed shake lasts
  float maxDistance = 100.0f;    ///< world units from the impact beyond which nothing moves
  float shakeMultiplier = 0.2f;  ///< overall strength
  Vec3 originalPosition;         ///< local position when the shake began
  Vec3 shakePosition;            ///< world position of the impact
  Vec3 shakeForce;               ///< current force; decays toward zero
  RoutineHandle shakeCoroutine;  ///< the running shake
  bool isShaking = false;

  CameraShaker() = default;
  /// Copies start idle.
  CameraShaker(const CameraShaker& o);

  /// Untimed shake lasting shakeduration; ignored while a shake runs.
  void Shake(Vec3 power, Vec3 position);
  /// Shake lasting time seconds; ignored while a shake runs. Moves the camera like the untimed
  /// shake (while no finger is down on the touch surface).
  void Shake(Vec3 power, float time, Vec3 position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Begin(Vec3 power, Vec3 position, float duration);
  Routine ShakeRoutine(float duration);
  static void PlayShakePulse();
};

}  // namespace rubble
