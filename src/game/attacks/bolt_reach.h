#pragma once
// The lightning template's look: each time the bolt is shown it stretches its bolt mesh from its
// start to the first surface ahead and puts its flash there, so the bolt ends where it strikes.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SceneObject;

struct BoltReach : ComponentOf<BoltReach> {
  Handle<SceneObject> bolt;    ///< child drawing the bolt mesh, boltLength long along +z
  Handle<SceneObject> flash;   ///< child moved to where the bolt lands
  float boltLength = 100;      ///< length of the bolt mesh at scale 1, world units
  float maxReach = 400;        ///< reach when nothing is ahead, world units
  float reach = 0;             ///< distance found at the last showing

  void OnEnable() override;
};

}  // namespace rubble
