/*
 * Keeps a support graph of a building's pieces and releases those it reports as unheld. Knock-out
 * events only mark the building dirty; the next OnFrame settles it. Graph node i and pieces[i]
 * must name the same piece, so the two are rebuilt together.
 */
#include "game/destruction/building_supports.h"

#include <limits>

#include "game/destruction/destruction.h"
#include "game/destruction/piece_events.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {
namespace {

bool Standing(const RigidBody* body) {
  return body && body->Object().ActiveInHierarchy() && body->IsKinematic() && !body->Object().CompareTag("Destroyed");
}

}  // namespace

void BuildingSupports::LayOutFromPieces(int maxOverhang) {
  std::vector<SupportNode> nodes;
  pieces.clear();
  float ground = std::numeric_limits<float>::infinity();
  for (SceneObject* child : Object().Children()) {
    RigidBody* body = child->GetComponent<RigidBody>();
    if (!body) continue;
    const Transform& t = child->GetTransform();
    Bounds box({0, 0, 0}, {1, 1, 1});
    // A piece without a mesh counts as a unit cube around its own origin, before scaling.
    if (const MeshFilter* f = child->GetComponent<MeshFilter>(); f && f->SharedMesh()) box = f->SharedMesh()->Data().bounds;
    const Vec3 scale = t.LocalScale();
    box = Bounds(t.LocalPosition() + Vec3::Scale(box.center, scale), Vec3::Scale(box.Size(), scale));
    ground = std::min(ground, box.Min().y);
    // The index is taken before the body is appended, which makes it that body's place in pieces.
    nodes.push_back({box, static_cast<int>(pieces.size())});
    pieces.emplace_back(body);
  }
  // Without pieces the minimum would still be infinity.
  if (nodes.empty()) ground = 0;
  graph = SupportGraph(std::move(nodes), ground, maxOverhang);
}

int BuildingSupports::Settle() {
  dirty = false;
  const Destruction* building = Object().GetComponent<Destruction>();
  if (building && building->isDestroyed) return 0;  // every piece is loose already
  std::vector<std::uint8_t> standing(pieces.size(), 0);
  // Pieces that are gone, inactive, already loose or tagged "Destroyed" count as not standing, so
  // they are neither support nor released twice.
  for (std::size_t i = 0; i < pieces.size(); ++i) standing[i] = Standing(pieces[i].Get()) ? 1 : 0;
  int n = 0;
  for (int i : graph.Unheld(standing)) {
    if (RigidBody* body = pieces[static_cast<std::size_t>(i)].Get()) {
      Destruction::ReleasePiece(*body);
      ++n;
    }
  }
  released += n;
  return n;
}

void BuildingSupports::OnEnable() {
  PieceEvents::knockedOut.Add(this, &BuildingSupports::PieceKnockedOut);
  dirty = true;  // hits may have come while it was away
}

void BuildingSupports::OnDisable() { PieceEvents::knockedOut.Remove(this, &BuildingSupports::PieceKnockedOut); }

void BuildingSupports::OnFrame() {
  // RecieveDamage reports its pieces one by one in mid-loop; waiting for the frame judges the
  // whole hit in one pass.
  if (dirty) Settle();
}

void BuildingSupports::PieceKnockedOut(SceneObject& piece, Vec3) {
  // The event is shared by all buildings, so only direct children of this root count.
  if (piece.Parent() == &Object()) dirty = true;
}

}  // namespace rubble
