#pragma once
// Draws the resting fragments under its object as one merged mesh (one draw per material)
// instead of one draw per fragment: a fracture leaves hundreds of small unique meshes that the
// renderer cannot instance. A fragment counts as resting while its body sleeps, is kinematic or
// is frozen on every axis, or has been slow at two looks in a row: then it settles (see
// SettledFragment). It is drawn on its own again as soon as it moves.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class MeshRenderer;
class RigidBody;
class SceneObject;

struct FragmentBatch : ComponentOf<FragmentBatch> {
  float checkInterval = 0.25f;  ///< seconds of game time between looks at the fragments

  /// Fragments currently drawn through the merged mesh.
  int MergedCount() const { return static_cast<int>(merged.size()); }
  /// Looks now (also done every checkInterval).
  void Refresh();

  void OnFrame() override;

 private:
  float timer = 0;
  Handle<SceneObject> batch;  // child drawing the merged mesh
  std::vector<Handle<MeshRenderer>> merged;
  std::vector<Handle<RigidBody>> stillLastTime;  // moving bodies that were slow at the last look
};

}  // namespace rubble
