/*
 * Two timers drive the jitter: one spaces the random offsets, the other holds the latest offset
 * before the object returns to its start. Offsets are added to the stored start position, so they
 * never add up to a drift.
 */
#include "game/camera/shake.h"

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

void Shake::OnStart() {
  originalPosition = GetTransform().LocalPosition();
  shakeTimer = 0;
  intervalTimer = 0;
}

void Shake::OnFrame() {
  const float dt = Time::Delta();
  Transform& t = GetTransform();
  intervalTimer += dt;
  if (intervalTimer >= shakeInterval) {
    const Vec3 jitter(Random::Range(-forceRange.x, forceRange.x), Random::Range(-forceRange.y, forceRange.y),
                      Random::Range(-forceRange.z, forceRange.z));
    t.SetLocalPosition(originalPosition + jitter);
    // Each jitter restarts the hold, so with 0.5 s held and 0.1 s between jitters the object moves
    // from one offset straight to the next.
    shakeTimer = shakeDuration;
    intervalTimer = 0;
  }
  if (shakeTimer > 0) {
    shakeTimer -= dt;
  } else {
    t.SetLocalPosition(originalPosition);
  }
}

}  // namespace rubble
