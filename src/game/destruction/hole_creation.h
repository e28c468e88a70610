#pragma once
// A trigger volume that punches a hole into its own mesh where a collider enters: every
// triangle whose centroid lies within deletionRadius of the entering collider goes.
#include "platform/core/component.h"
#include "platform/math/vec3.h"

namespace rubble {

struct HoleCreation : ComponentOf<HoleCreation> {
  Vec3 deletionPoint;         ///< centre of the last hole
  float deletionRadius = 2;

  void OnTriggerEnter(Collider& other) override;
  /// Removes the triangles whose world centroid lies within deletionRadius of point.
  void PunchHole(Vec3 point);
};

}  // namespace rubble
