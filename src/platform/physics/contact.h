#pragma once
// What a contact callback receives. A Contact is transient: it is valid only during the call
// that receives it; keep a Handle to any object you want to remember.
#include <vector>

#include "platform/math/vec3.h"

namespace rubble {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  Vec3 point;             ///< world space, between the two surfaces
  Vec3 normal;            ///< unit, world space; points from the other collider toward this one
  float separation = 0;   ///< distance between the surfaces; negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Contact {
  Collider* collider = nullptr;       ///< the other collider
  RigidBody* rigidBody = nullptr;     ///< the other collider's attached rigid body, or nullptr
  SceneObject* object = nullptr;      ///< the other rigid body's object, else the other collider's
  Collider* thisCollider = nullptr;   ///< the collider on the receiving side
  std::vector<ContactPoint> points;   ///< empty for a contact end
  Vec3 impulse;                       ///< total impulse (N s) applied to this side in the step
  Vec3 relativeVelocity;              ///< other's velocity minus this side's, before the step (m/s)
};

}  // namespace rubble
