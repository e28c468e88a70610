#pragma once
// A small self-propelled projectile for scenes: it flies straight ahead along its forward axis
// and, on touching an object tagged "Planet", shakes the free camera and deactivates. Other
// contacts only restart its lifetime count.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class TrailRenderer;

struct Missile : ComponentOf<Missile> {
  /// Seconds the flight sound waits after the missile is enabled.
  static constexpr double kSoundDelay = 0.35;

  float missileSpeed = 10;             ///< world units per second along the forward axis
  float maxLifetime = 10;              ///< seconds of flight before it deactivates itself
  Vec3 target;                         ///< world point faced when enabled
  Handle<TrailRenderer> trailRenderer; ///< cleared when enabled; may be empty
  float lifetime = 0;                  ///< seconds flown since the last contact or start

  void OnEnable() override;
  void OnFrame() override;
  void OnContactBegin(const Contact& contact) override;
};

}  // namespace rubble
