#include "game/fracture/plane_slicer.h"

#include <limits>
#include <set>

#include "game/fracture/slice.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/math/bounds.h"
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

// The objects (of the colliders' bodies) whose collider bounds meet the box of half size `half`
// swept `reach` along the plane's forward axis, measured in the plane's own frame.
std::vector<SceneObject*> SweptVolumeOverlaps(const Transform& t, Vec3 half, float reach) {
  const Quat toLocal = Quat::Inverse(t.Rotation());
  const Vec3 origin = t.Position();
  const Vec3 lo(-half.x, -half.y, -half.z), hi(half.x, half.y, half.z + reach);
  const Vec3 middle = origin + t.Forward() * (reach * 0.5f);
  const float radius = Vec3(half.x, half.y, half.z + reach * 0.5f).Length();
  std::vector<SceneObject*> out;
  for (Collider* c : Physics::OverlapSphere(middle, radius, layers::kDefaultQuery, QueryTriggers::Ignore)) {
    const Bounds b = c->WorldBounds();
    Vec3 mn(kInf, kInf, kInf), mx(-kInf, -kInf, -kInf);
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner(i & 1 ? b.Max().x : b.Min().x, i & 2 ? b.Max().y : b.Min().y, i & 4 ? b.Max().z : b.Min().z);
      const Vec3 p = toLocal * (corner - origin);
      mn = Vec3::Min(mn, p);
      mx = Vec3::Max(mx, p);
    }
    if (mn.x <= hi.x && mx.x >= lo.x && mn.y <= hi.y && mx.y >= lo.y && mn.z <= hi.z && mx.z >= lo.z)
      out.push_back(c->AttachedRigidBody() ? &c->AttachedRigidBody()->Object() : &c->Object());
  }
  return out;
}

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
  const Vec3 half(extents.x * s.x, extents.y * s.y, extents.z * s.z);
  const float reach = extents.z * s.z;
  std::vector<SceneObject*> met;
  for (const RaycastHit& hit : Physics::BoxCastAll(t.Position(), half, t.Forward(), t.Rotation(), reach))
    if (hit.collider) met.push_back(&hit.Object());  // the rigid body's object
  // A sweep does not report what its box already overlaps where it starts, which depends on
  // where the plane was put down to a hair: the swept volume's own overlaps are added.
  for (SceneObject* o : SweptVolumeOverlaps(t, half, reach)) met.push_back(o);
  // One object can be met through several of its colliders: it is cut once.
  std::set<Slice*> done;
  const Vec3 up = t.Up(), origin = t.Position();
  for (SceneObject* o : met) {
    SceneObject& obj = *o;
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
