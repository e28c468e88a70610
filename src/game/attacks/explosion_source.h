#pragma once
// What a rocket or bullet needs of the unit that fired it: a free explosion effect from the
// unit's own pool. The strike units (aircraft, spaceship) derive from this.
#include "platform/core/component.h"

namespace rubble {

class SceneObject;

class ExplosionSource : public Component {
 public:
  /// A free explosion-effect object from the owner's pool, or nullptr when all are in use.
  virtual SceneObject* GetExplosion() = 0;
};

}  // namespace rubble
