/*
 * Turns key presses and trigger contacts into cuts and into a preview of the cut. The plane's
 * normal is this object's up axis and its point is this object's position. OnTriggerStay and
 * SliceNow both read them from the transform when they run, so the shown plane and the cutting
 * plane agree. An infinite CutPlaneOrigin takes the plane away from a material, on leaving the
 * volume and just before a cut.
 */
#include "game/fracture/plane_slicer.h"

#include <limits>
#include <set>

#include "game/fracture/slice.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Matches at position 0 only: "HighlightSliceRed" passes, "MyHighlightSlice" and a null material
// do not.
bool IsHighlightMaterial(const Material* m) { return m && m->Name().rfind("HighlightSlice", 0) == 0; }

}  // namespace

void PlaneSlicer::OnFrame() {
  if (Input::GetKey(Key::Q)) GetTransform().Rotate(Vec3::Forward(), RotationSensitivity, Space::Self);
  if (Input::GetKey(Key::E)) GetTransform().Rotate(Vec3::Forward(), -RotationSensitivity, Space::Self);
  if (Input::GetKeyDown(Key::LeftShift)) SliceNow();
}

void PlaneSlicer::SliceNow() {
  const Transform& t = GetTransform();
  Vec3 extents(0.5f, 0.5f, 0.5f);
  if (auto* filter = Object().GetComponent<MeshFilter>(); filter && filter->SharedMesh()) {
    extents = filter->SharedMesh()->GetBounds().extents;
  }
  const Vec3 s = t.LocalScale();
  // Extents of 0.5 with a scale of (2, 1, 4) give half sizes (1, 0.5, 2) and a sweep 2 long;
  // without a mesh the extents stay 0.5.
  const Vec3 half(extents.x * s.x, extents.y * s.y, extents.z * s.z);
  const std::vector<RaycastHit> hits =
      Physics::BoxCastAll(t.Position(), half, t.Forward(), t.Rotation(), extents.z * s.z);
  // One object can be met through several of its colliders: it is cut once.
  std::set<Slice*> done;
  // Read once before the loop, so every object met is cut by the same plane.
  const Vec3 up = t.Up(), origin = t.Position();
  for (const RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    // The rigid body's object: every collider of a breakable body leads to the same Slice.
    SceneObject& obj = hit.Object();
    auto* slice = obj.GetComponent<Slice>();
    if (!slice || !done.insert(slice).second) continue;
    if (auto* renderer = obj.GetComponent<MeshRenderer>()) {
      if (Material* m = renderer->GetMaterial()) m->SetVector("CutPlaneOrigin", Vec4(kInf, kInf, kInf, kInf));
    }
    slice->ComputeSlice(up, origin);
  }
}

void PlaneSlicer::OnTriggerStay(Collider& other) {
  auto* renderer = other.Object().GetComponent<MeshRenderer>();
  if (!renderer || !IsHighlightMaterial(renderer->SharedMaterial().get())) return;
  Material* m = renderer->GetMaterial();
  const Vec3 up = GetTransform().Up(), p = GetTransform().Position();
  m->SetVector("CutPlaneNormal", Vec4(up.x, up.y, up.z, 0));
  m->SetVector("CutPlaneOrigin", Vec4(p.x, p.y, p.z, 0));
}

void PlaneSlicer::OnTriggerExit(Collider& other) {
  auto* renderer = other.Object().GetComponent<MeshRenderer>();
  if (!renderer || !IsHighlightMaterial(renderer->SharedMaterial().get())) return;
  renderer->GetMaterial()->SetVector("CutPlaneOrigin", Vec4(kInf, kInf, kInf, kInf));
}

}  // namespace rubble
