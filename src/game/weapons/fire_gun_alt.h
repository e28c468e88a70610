#pragma once
// A laser push gun: while the secondary pointer button is held (or triggerHeld is set, for
// touch screens and scripts) a thin red glowing beam shows along the component's forward axis
// from the barrel end, and every body the beam touches is pushed along it, once per frame.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

struct FireGunAlt : ComponentOf<FireGunAlt> {
  Handle<SceneObject> barrelEnd;  ///< start of the beam
  float force = 1000;             ///< push strength
  float hitRadius = 0.05f;        ///< sphere searched around each beam hit
  Handle<SceneObject> laserLine;  ///< the visible beam, built when created
  bool triggerHeld = false;       ///< held by something other than the mouse
  int pushed = 0;                 ///< bodies pushed in the last frame
  int pushes = 0;                 ///< pushes given since the start

  void OnCreate() override;
  void OnFrame() override;

  /// The beam: a cylinder without a collider, 0.01 thick and 1000 long each way, lying along
  /// the barrel's forward axis, casting no shadow, on a red glowing material of its own.
  SceneObject& BuildLaserLine();
  void FireLaser();
};

}  // namespace rubble
