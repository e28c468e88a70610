#pragma once
// The playground's free-look camera: it circles a focus point. One finger or the primary
// mouse button dragged orbits; two fingers dragged pan and pinched zoom; the middle mouse
// button dragged pans; the wheel zooms (unless wheelZooms is off: the ball thrower reads the
// wheel as its power); arrow keys or WASD pan.
#include "platform/core/component.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble {

struct SandboxCamera : ComponentOf<SandboxCamera> {
  Vec3 focus{0, 2, 5};
  float yaw = 0;           ///< degrees about y
  float pitch = 22;        ///< degrees down
  float distance = 26;
  float minDistance = 4, maxDistance = 80;
  float orbitSpeed = 0.25f;  ///< degrees per pixel
  float panSpeed = 0.03f;    ///< units per pixel at distance 26
  bool wheelZooms = true;
  float panLimit = 60;       ///< the focus stays this close to the middle

  void OnStart() override { Apply(); }
  void OnLateFrame() override;

  void Orbit(Vec2 pixels);
  void Pan(Vec2 pixels);
  /// Positive steps move closer.
  void Zoom(float steps);
  /// Places the camera for the current focus, angles and distance.
  void Apply();

 private:
  float lastPinch = 0;
  bool dragging = false;
  bool onUi = false;
  Vec2 pressAt;
};

}  // namespace rubble
