#pragma once
// On a building's root, beside Destruction: lets go of the pieces that nothing holds up any
// more once hits have knocked others out, so no top floats over a hole (SupportGraph gives the
// rule). A piece let go falls the way a break lets pieces fall (Destruction::ReleasePiece); it
// pays nothing and changes no health, and the building breaks only as Destruction says.
#include <cstdint>
#include <vector>

#include "game/destruction/support_graph.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class RigidBody;
class SceneObject;

struct BuildingSupports : ComponentOf<BuildingSupports> {
  SupportGraph graph;                      ///< the building's layout, in its root's space
  std::vector<Handle<RigidBody>> pieces;   ///< body of each piece the graph names, by index
  int released = 0;                        ///< pieces let go so far

  /// Lays the graph out from the root's children that carry a rigid body (unrotated boxes, the
  /// size of their meshes; the ground under the lowest one). For buildings without hidden fill.
  void LayOutFromPieces(int maxOverhang = SupportGraph::kDefaultOverhang);
  /// Lets go of every standing piece that nothing holds now; returns how many.
  int Settle();

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void PieceKnockedOut(SceneObject& piece, Vec3 hitPoint);
  bool dirty = false;
};

}  // namespace rubble
