#pragma once
// Turns a turret (or a soldier's upper body) about the world up toward where a camera looks,
// at a limited rate, so the gun points into the view the player sees.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SceneObject;

struct TurretAim : ComponentOf<TurretAim> {
  Handle<SceneObject> aimCamera;  ///< the view to aim along; nothing turns without it
  float turnSpeed = 120;          ///< degrees per second of game time

  void OnFrame() override;
};

}  // namespace rubble
