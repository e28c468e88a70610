#pragma once
// A damageable target mesh: DeleteTriangles collapses every vertex within a radius of a world
// point onto the mesh's origin, which leaves a hole. Once health is at or below minHealth the
// first such hit plays the end sequence: a slow-motion fade-out of the target.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class Mesh;

struct MeshDestruction : ComponentOf<MeshDestruction> {
  /// The most recently created instance.
  static inline Handle<MeshDestruction> meshDestruction;

  float health = 100;
  float minHealth = 30;
  bool isOnce = false;  ///< the end sequence has started

  void OnCreate() override;
  /// maxForce and damage are accepted for the callers' sake and change nothing.
  void DeleteTriangles(Vec3 hitPoint, float radius, float maxForce, float damage);
  /// The object's own mesh instance (null without a mesh filter or mesh).
  Mesh* OwnMesh();

 private:
  Routine ShowInterstitial();
};

}  // namespace rubble
