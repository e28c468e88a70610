/*
 * Shows a beam and pushes the bodies along it while a trigger is held. OnCreate builds the beam
 * once, hidden; OnFrame then switches it on or off and calls FireLaser, which gathers colliders
 * near the ray's hits, reduces them to distinct bodies and applies the force. The counters pushed
 * and pushes record the result.
 */
#include "game/weapons/fire_gun_alt.h"

#include <algorithm>
#include <vector>

#include "content/sandbox_meshes.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

void FireGunAlt::OnCreate() { laserLine = BuildLaserLine(); }

SceneObject& FireGunAlt::BuildLaserLine() {
  // The primitive has no collider to remove: the beam is drawn only.
  SceneObject* parent = barrelEnd.Get() ? barrelEnd.Get() : &Object();
  SceneObject& line = Engine::Current().CreateObject("LaserLine", parent);
  line.AddComponent<MeshFilter>(content::PlainCylinder("LaserCylinder"));
  MeshRenderer& r = line.AddComponent<MeshRenderer>();
  r.castShadows = false;
  auto material = Material::Create(ShaderKind::Lit, "Laser");
  material->SetColor(Color{1, 0, 0, 1});
  material->EnableKeyword("_EMISSION");
  material->SetColor("_EmissionColor", Color{1, 1, 1, 1});
  r.SetMaterials({material});
  line.GetTransform().SetLocalPosition(Vec3::Zero());
  // The cylinder's long axis is y, hence the 1000 there; the 90 degree turn about x lays it along
  // the parent's z.
  line.GetTransform().SetLocalScale({0.01f, 1000, 0.01f});
  line.GetTransform().SetLocalEulerAngles({90, 0, 0});
  line.SetActive(false);
  return line;
}

void FireGunAlt::OnFrame() {
  const bool held = triggerHeld || Input::GetMouseButton(MouseButton::Secondary);
  // Reset first, so a frame without the trigger reports 0.
  pushed = 0;
  if (held) FireLaser();
  if (SceneObject* line = laserLine.Get()) line->SetActive(held);
}

void FireGunAlt::FireLaser() {
  const SceneObject* barrel = barrelEnd.Get();
  const Vec3 from = barrel ? barrel->GetTransform().Position() : GetTransform().Position();
  const Vec3 forward = GetTransform().Forward();
  std::vector<Collider*> touched;
  // Neighbouring hits can find the same collider through their spheres, so it is kept once.
  for (const RaycastHit& hit : Physics::RaycastAll(Ray(from, forward)))
    for (Collider* c : Physics::OverlapSphere(hit.point, hitRadius))
      if (std::find(touched.begin(), touched.end(), c) == touched.end()) touched.push_back(c);
  // A body of several colliders is pushed once as well.
  std::vector<RigidBody*> bodies;
  for (Collider* c : touched)
    if (RigidBody* b = c->AttachedRigidBody(); b && std::find(bodies.begin(), bodies.end(), b) == bodies.end())
      bodies.push_back(b);
  for (RigidBody* b : bodies) b->AddForce(forward * force, ForceMode::Force);
  pushed = static_cast<int>(bodies.size());
  // Counts pushes, not bodies: three bodies held in the beam for ten frames add 30.
  pushes += pushed;
}

}  // namespace rubble
