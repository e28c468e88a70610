/*
 * Merges the resting child fragments into one mesh and rebuilds it when the resting set changes.
 * Each look sorts the children into resting and moving, using stillLastTime to recognise bodies
 * that were slow at the previous look too. Renderers drawn through the merged mesh are disabled
 * and remembered in merged, and they are enabled again before a rebuild so that a fragment that
 * has started to move shows itself.
 */
#include "game/fracture/fragment_batch.h"

#include <algorithm>

#include "game/fracture/settled_fragment.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {
namespace {

// Slower than this (m/s, rad/s) at two looks in a row counts as lying still.
constexpr float kStillSpeed = 0.15f, kStillSpin = 0.3f;

// Squared lengths are compared with squared limits, which saves the roots: a speed of 0.1 gives
// 0.01, below 0.0225, and passes.
bool Still(const RigidBody& body) {
  return body.Velocity().SqrLength() < kStillSpeed * kStillSpeed &&
         body.AngularVelocity().SqrLength() < kStillSpin * kStillSpin;
}

}  // namespace

void FragmentBatch::OnFrame() {
  timer += Time::Delta();
  if (timer < checkInterval) return;
  // Starting from zero instead of subtracting the interval means one long frame leads to one look,
  // not several.
  timer = 0;
  Refresh();
}

void FragmentBatch::Refresh() {
  std::vector<MeshRenderer*> resting, moving;
  std::vector<Handle<RigidBody>> still;
  for (SceneObject* child : Object().Children()) {
    // The merged mesh hangs under the same object and must not be merged into itself.
    if (child == batch.Get() || !child->ActiveInHierarchy()) continue;
    auto* renderer = child->GetComponent<MeshRenderer>();
    auto* filter = child->GetComponent<MeshFilter>();
    if (!renderer || !filter || !filter->SharedMesh()) continue;
    RigidBody* body = child->GetComponent<RigidBody>();
    bool rests = !body || body->IsKinematic() || body->Constraints() == Freeze::All || body->IsSleeping();
    if (!rests && Still(*body)) {
      // Still at the last look too: it settles. Frozen, it costs the physics world nothing (a
      // frozen body is solved like a kinematic one, and those are not paired with each other or
      // with the ground); a hard hit frees it again.
      const Handle<RigidBody> h(*body);
      if (std::find(stillLastTime.begin(), stillLastTime.end(), h) != stillLastTime.end()) {
        SettledFragment* settled = child->GetComponent<SettledFragment>();
        if (!settled) settled = &child->AddComponent<SettledFragment>();
        settled->Settle();
        rests = true;
      } else {
        still.push_back(h);
      }
    }
    (rests ? resting : moving).push_back(renderer);
  }
  // Holds only the bodies that were slow at this look and not yet settled, so one fast look in
  // between starts the wait over.
  stillLastTime = std::move(still);
  std::vector<MeshRenderer*> was;
  for (const auto& h : merged) {
    if (MeshRenderer* r = h.Get()) was.push_back(r);
  }
  // The same renderers in the same order need no rebuild, which keeps a pile at rest cheap.
  if (was == resting) return;
  // All come back on first; those still resting are switched off again in the loop below.
  for (MeshRenderer* r : was) r->SetEnabled(true);
  merged.clear();
  if (!batch) {
    SceneObject& b = Engine::Current().CreateObject("MergedFragments", &Object());
    b.AddComponent<MeshFilter>();
    b.AddComponent<MeshRenderer>();
    batch = b;
  }
  SceneObject& b = *batch;
  b.GetTransform().SetLocalPosition({0, 0, 0});
  b.GetTransform().SetLocalRotation(Quat::Identity());
  b.GetTransform().SetLocalScale({1, 1, 1});
  MeshData data;
  data.name = Object().Name() + " merged";
  data.submeshes.resize(2);
  const Mat4 toBatch = b.GetTransform().WorldToLocal();
  std::vector<std::shared_ptr<Material>> materials;
  for (MeshRenderer* r : resting) {
    const MeshData& m = r->Filter()->SharedMesh()->Data();
    // Takes a vertex from the fragment's space through world space into that of the merged child.
    const Mat4 toLocal = toBatch * r->GetTransform().LocalToWorld();
    // After 100 merged vertices, index 5 of the next fragment becomes 105.
    const auto base = static_cast<std::uint32_t>(data.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
      data.positions.push_back(toLocal.MultiplyPoint3x4(m.positions[i]));
      data.normals.push_back(i < m.normals.size() ? toLocal.MultiplyVector(m.normals[i]).Normalized() : Vec3(0, 1, 0));
      data.uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vec2());
    }
    // Sub-mesh 0 is the surface and 1 the cut faces, in the order of the template's materials.
    for (std::size_t s = 0; s < m.submeshes.size() && s < 2; ++s) {
      for (std::uint32_t idx : m.submeshes[s]) data.submeshes[s].push_back(base + idx);
    }
    // The first fragment's materials serve the whole merged mesh, which relies on the fragments
    // sharing them as copies of one template do.
    if (materials.empty()) materials = r->SharedMaterials();
    r->SetEnabled(false);
    merged.emplace_back(*r);
  }
  data.RecalculateBounds();
  b.GetComponent<MeshFilter>()->SetSharedMesh(Mesh::Create(std::move(data)));
  b.GetComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
  (void)moving;
}

}  // namespace rubble
