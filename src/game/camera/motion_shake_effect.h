#pragma once
// Speed-dependent sway of the orbit camera: a sideways and an upward sine on the game clock
// whose sizes grow with the followed body's speed.
#include "platform/math/vec3.h"

namespace rubble {

struct MotionShakeEffect {
  bool enabled = true;
  float startSpeed = 10;   ///< world units per second; no shake below it
  float capSpeed = 15;     ///< full intensity from here on
  float verticalStartIntensity = 0.02f;
  float verticalCapIntensity = 0.05f;
  float verticalSpeed = 15;    ///< radians per second of game clock
  float verticalPhase = 0.5f;  ///< in units of pi
  float horizontalStartIntensity = 0.03f;
  float horizontalCapIntensity = 0.07f;
  float horizontalSpeed = 7.5f;
  float horizontalPhase = 0;
  float phase = 0;       ///< seconds since the shake began (bookkeeping; the offset ignores it)
  bool running = false;

  /// Offset for this step: x sideways, y up (camera axes), z always 0.
  Vec3 Update(float speed, float deltaTime);
  void Start() {
    phase = 0;
    running = true;
  }
  void Stop() { running = false; }
};

}  // namespace rubble
