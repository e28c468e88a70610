/*
 * Dents a private copy of the mesh by collapsing vertices near a hit, and keeps the mesh collider
 * in step. Once health is low enough, a hit also starts a one-time ending that changes the global
 * time scale.
 */
#include "game/destruction/mesh_destruction.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

void MeshDestruction::OnCreate() {
  meshDestruction = this;
  health = 100;
  OwnMesh();  // take the own instance now, so that edits never reach the shared asset
}

Mesh* MeshDestruction::OwnMesh() {
  auto* filter = Object().GetComponent<MeshFilter>();
  return filter ? filter->GetMesh() : nullptr;
}

void MeshDestruction::DeleteTriangles(Vec3 hitPoint, float radius, float, float) {
  Mesh* mesh = OwnMesh();
  if (!mesh) return;
  const Transform& t = GetTransform();
  std::vector<Vec3> vertices = mesh->Vertices();
  // Distance is measured in world space, but the vertex moves to the local origin. The vertex
  // count stays the same, so the triangle indices remain valid.
  for (Vec3& v : vertices)
    if (Vec3::Distance(t.TransformPoint(v), hitPoint) <= radius) v = Vec3::Zero();
  mesh->SetVertices(std::move(vertices));
  mesh->RecalculateBounds();
  // The collider receives a snapshot, so each edit has to hand over a new one.
  if (auto* collider = Object().GetComponent<MeshCollider>())
    collider->SetMesh(std::make_shared<const MeshData>(mesh->Data()));
  if (health <= minHealth && !isOnce) {
    // Set before the routine starts, so later hits cannot start a second one.
    isOnce = true;
    StartRoutine(ShowInterstitial());
  }
}

Routine MeshDestruction::ShowInterstitial() {
  Time::SetScale(1);
  Device::Vibrate();
  co_await WaitSeconds(1.5);
  Time::SetScale(0.5f);
  if (auto* r = Object().GetComponent<MeshRenderer>()) r->SetEnabled(false);
  if (auto* c = Object().GetComponent<Collider>()) c->SetEnabled(false);
  // At time scale 0.5 these 3 seconds of game time last about 6 real seconds.
  co_await WaitSeconds(3);
  Time::SetScale(1);
  Log::Info("Level Comp");
}

}  // namespace rubble
