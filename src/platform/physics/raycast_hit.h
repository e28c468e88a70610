#pragma once
// One hit of a ray cast or sweep. Transient: the pointers stay valid until the collider is
// destroyed; keep a Handle to remember it longer.
#include "platform/math/vec3.h"

namespace rubble {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct RaycastHit {
  Vec3 point;                      ///< world space
  Vec3 normal;                     ///< unit surface normal at the hit, world space
  float distance = 0;              ///< along the ray (or sweep) from its origin, world units
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  ///< the collider's attached rigid body, or nullptr

  /// The rigid body's object, else the collider's.
  SceneObject& Object() const;
  Transform& GetTransform() const;
};

}  // namespace rubble
