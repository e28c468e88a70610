#pragma once
// Fires an instance of a template from this object's position along its forward direction when
// FireKey goes down, after removing every earlier shot (objects tagged "Projectile").
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/key.h"

namespace rubble {

class SceneObject;

struct Projectile : ComponentOf<Projectile> {
  Handle<SceneObject> projectile;  ///< template; may be empty (then nothing is fired)
  float initialVelocity = 10.0f;   ///< m/s
  Key FireKey = Key::Space;

  void OnFrame() override;
  /// The shot FireKey starts.
  void Fire();
};

}  // namespace rubble
