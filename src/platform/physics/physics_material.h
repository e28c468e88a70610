#pragma once
// Surface response of a collider. Two touching colliders use the average of their values.

namespace rubble {

struct PhysicsMaterial {
  float friction = 0.6f;    ///< 0 = ice, 1 = rubber on concrete; values above 1 are allowed
  float bounciness = 0.0f;  ///< 0 = no bounce, 1 = keeps all its speed
};

}  // namespace rubble
