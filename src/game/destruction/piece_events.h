#pragma once
// What happens to building pieces, told to whoever shows it (debris, dust). Class-wide: the
// listeners subscribe while they are enabled and unsubscribe when disabled. Nothing here takes
// part in the game's rules; a handler must not change the piece's state.
#include "platform/core/event.h"
#include "platform/math/vec3.h"

namespace rubble {

class RigidBody;
class SceneObject;

struct PieceEvents {
  /// A hit knocks the piece out of its building: raised just before the piece is deactivated,
  /// with the hit point (world space).
  static Event<SceneObject&, Vec3> knockedOut;
  /// The piece is let go (kinematic off, constraints cleared, tagged "Destroyed") and falls.
  static Event<RigidBody&> released;
  /// The building whose root this is has broken (raised once per building).
  static Event<SceneObject&> collapsed;
};

}  // namespace rubble
