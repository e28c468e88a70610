#pragma once
// Pull-back of the orbit camera with the followed body's speed.
namespace rubble {

struct ZoomOutOnMotionEffect {
  bool enabled = true;
  float startSpeed = 10;          ///< world units per second; no pull-back up to here
  float capSpeed = 15;            ///< full pull-back from here on
  float startDistanceRatio = 0;   ///< extra distance (fraction) at startSpeed
  float capDistanceRatio = 0.3f;  ///< extra distance (fraction) at capSpeed

  /// Multiplier of the camera's distance: 1 when off or at or below startSpeed, else
  /// 1 + Lerp(startDistanceRatio, capDistanceRatio, InverseLerp(startSpeed, capSpeed, speed)).
  float GetDistanceIncreaseForSpeed(float speed) const;
};

}  // namespace rubble
