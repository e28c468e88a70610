#pragma once
// The playground's breakable yard: landmarks that fracture when a shot strikes them, a
// prefractured wall that stands frozen until it is hit, blocks the slicing plane cuts in two,
// and the two tools that work on them (the slicing plane and the fracture ball launcher).
#include "platform/core/handle.h"

namespace rubble {

class Engine;
class SceneObject;

struct SandboxFractureTools {
  Handle<SceneObject> slicePlane;  ///< carries PlaneSlicer
  Handle<SceneObject> launcher;    ///< carries Projectile
};

/// Tags of what breaks the yard's landmarks and releases its wall: the launcher's balls, the
/// gun's missiles and the thrower's balls.
inline constexpr const char* kSandboxFractureTags[] = {"Projectile", "EWeapon", "Player"};

/// Builds the yard under a "FractureYard" object, the fracture ball under templates and the
/// launcher on the camera.
SandboxFractureTools AddSandboxFractureYard(Engine& engine, SceneObject& templates, SceneObject& camera);

}  // namespace rubble
