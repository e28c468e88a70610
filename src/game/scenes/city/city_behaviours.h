#pragma once
// Small scene behaviours of the cities.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class RigidBody;
struct CarHealth;
struct Destruction;

/// Drives a car around a loop of waypoints (world positions on the road) at a steady speed by
/// setting its rigid body's velocity each physics step. A wrecked or frozen car stops, and so does
/// one lifted off the road or let go of by the tornado (tagged "Destroyed").
struct TrafficDriver : ComponentOf<TrafficDriver> {
  std::vector<Vec3> waypoints;
  float speed = 8;          ///< world units per second
  int nextWaypoint = 0;
  float arriveRadius = 2;   ///< world units

  void OnFixedStep() override;
};

/// Gives a breaking building's pieces a shove outward and down, once, so a broken building
/// collapses instead of standing as a loose stack.
struct BuildingCollapse : ComponentOf<BuildingCollapse> {
  float push = 4;       ///< velocity change outward, world units per second
  float spin = 2;       ///< random angular velocity, radians per second
  bool collapsed = false;

  void OnFrame() override;
};

/// Deactivates its object a fixed time after it was enabled (pooled effects).
struct AutoDeactivate : ComponentOf<AutoDeactivate> {
  float seconds = 2;  ///< game time

  void OnEnable() override;

 private:
  Routine Later();
};

}  // namespace rubble
