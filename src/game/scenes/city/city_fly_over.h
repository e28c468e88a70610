#pragma once
// A short opening flight over the city when a level starts: the camera sweeps around the city
// from high up, then glides down into the free camera's starting view. A tap ends it at once
// and is used up by that: it launches nothing (the camera it was aimed with has just jumped).
// The level's countdown waits while it plays, and the free camera is held still.
#include "platform/core/component.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"
#include "platform/math/quat.h"

namespace rubble {

struct CityFlyOver : ComponentOf<CityFlyOver> {
  float duration = 6;       ///< game seconds
  float radius = 150;       ///< of the sweep around the centre, world units
  float height = 110;       ///< of the sweep, world units
  float sweepDegrees = 140;
  Vec3 center;              ///< what the camera looks at during the sweep
  bool resumeCountdown = true;  ///< start the countdown when the flight ends
  bool flying = false;
  bool skipped = false;

  void OnStart() override;
  void OnDestroy() override;
  /// Ends the flight now (a tap does this).
  void Skip();

 private:
  Routine Fly();
  void OnTap(Vec2 screen);
  void Finish();
  void Pose(float t);
  Vec3 endPosition;
  Quat endRotation;
  bool listening = false;
};

}  // namespace rubble
