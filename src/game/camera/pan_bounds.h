#pragma once
// Keeps the free camera's pan inside a rectangle of ground (a city, centred on the origin):
// every frame it sets the CameraController's x/z limits on the same object so that, from the
// camera's resting view, the screen's left, right and bottom edges stop at the rectangle's edges
// and the screen's centre stops as far from the far edge as the bottom edge is from it. The
// view's footprint follows the camera's zoom and the screen's aspect, so a wide window pans less
// and a narrow portrait one pans further. Where the ground is narrower than the view, that axis
// stays centred.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class Camera;

struct PanBounds : ComponentOf<PanBounds> {
  float halfX = 100, halfZ = 100;  ///< the ground rectangle's half sizes, world units
  Handle<Camera> view;             ///< the camera under the rig
  Vec3 viewOffset;                 ///< its resting local position under the rig
  Vec3 viewEuler;                  ///< its resting local angles, degrees

  /// The limits for a vertical field of view and an aspect (width / height): {minX, maxX,
  /// minZ, maxZ}.
  struct Limits {
    float minX, maxX, minZ, maxZ;
  };
  Limits LimitsFor(float fieldOfView, float aspect) const;

  void OnFrame() override;
};

}  // namespace rubble
