#pragma once
// Keeps a vehicle's camera out of the buildings it drives past. The orbit camera pulls itself in
// along one thin ray from the vehicle's base, so a wall beside that ray, or one the camera's
// near plane reaches when it stands close and at an angle, still showed its inside. After the
// orbit camera has placed itself, this casts a bundle of rays from the looked-at point to the
// camera: its centre and four points a `radius` out across the view (a sphere cast made of
// rays), and pulls the camera to just in front of the nearest hit.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/layers.h"

namespace rubble {

class SceneObject;

struct CameraClearance : ComponentOf<CameraClearance> {
  Handle<SceneObject> from;              ///< the point the camera looks at (inside no building)
  LayerMask obstacles = layers::kNone;   ///< what the camera keeps out of
  float radius = 0.6f;                   ///< clearance kept around the camera, world units
  float minDistance = 0.0f;              ///< never closer to `from` than this
  bool pulledIn = false;                 ///< the last frame moved the camera

  void OnLateFrame() override;
};

}  // namespace rubble
