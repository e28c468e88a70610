#include "game/scenes/setup/landmark_setup.h"

#include "content/toon_assets.h"
#include "game/fracture/fracture.h"
#include "game/fracture/fragment_batch.h"
#include "game/fracture/prefracture.h"
#include "platform/core/engine.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {
namespace {

Color SurfaceColor(content::LandmarkKind kind) {
  switch (kind) {
    case content::LandmarkKind::WaterTower: return {0.86f, 0.33f, 0.27f, 1};
    case content::LandmarkKind::Statue: return {0.80f, 0.77f, 0.70f, 1};
    case content::LandmarkKind::GlassDome: return {0.55f, 0.82f, 0.95f, 1};
    case content::LandmarkKind::Billboard: return {0.98f, 0.76f, 0.22f, 1};
    case content::LandmarkKind::Wall: return {0.72f, 0.42f, 0.32f, 1};
  }
  return Color::White();
}

// The breakable object: mesh, renderer, a convex collider on a kinematic body (it stands until it
// breaks; its fragments are dynamic). Convex, not the triangle mesh: a hollow shell lets a fast
// missile that steps past its surface in one physics step fly on inside it unnoticed.
SceneObject& MakeBreakable(Engine& engine, SceneObject& holder, const LandmarkSpot& spot, const std::string& name,
                           const LandmarkOptions& options) {
  SceneObject& o = engine.CreateObject(name, &holder);
  o.SetTag(kLandmarkTag);
  o.GetTransform().SetPosition(spot.position);
  o.GetTransform().SetEulerAngles({0, spot.yawDegrees, 0});
  auto mesh = Mesh::Create(content::BuildLandmarkMesh(spot.kind, options.detail));
  o.AddComponent<MeshFilter>(mesh);
  o.AddComponent<MeshRenderer>(content::MakeLit(name + "_surface", SurfaceColor(spot.kind)));
  auto& collider = o.AddComponent<MeshCollider>();
  collider.SetMesh(std::shared_ptr<const MeshData>(mesh, &mesh->Data()));
  collider.SetConvex(true);
  auto& body = o.AddComponent<RigidBody>();
  body.SetMass(options.mass);
  body.SetKinematic(true);
  // Fragments take these: round pieces of towers and domes would otherwise roll on forever
  // (the contacts have no rolling friction).
  body.SetAngularDrag(1.0f);
  body.SetDrag(0.05f);
  return o;
}

}  // namespace

std::vector<SceneObject*> AddFractureLandmarks(Engine& engine, SceneObject& parent, const std::vector<LandmarkSpot>& spots,
                                               const LandmarkOptions& options) {
  SceneObject& holder = engine.CreateObject("Landmarks", &parent);
  auto inside = content::MakeLit("LandmarkInside", {0.92f, 0.88f, 0.80f, 1});
  std::vector<SceneObject*> out;
  int index = 0;
  for (const LandmarkSpot& spot : spots) {
    const std::string name = std::string(content::LandmarkName(spot.kind)) + std::to_string(index++);
    SceneObject& o = MakeBreakable(engine, holder, spot, name, options);
    TriggerOptions trigger;
    trigger.filterCollisionsByTag = true;
    trigger.triggerAllowedTags = options.attackTags;
    if (spot.kind == content::LandmarkKind::Wall) {
      Prefracture& p = o.AddComponent<Prefracture>();
      p.triggerOptions = trigger;
      p.fractureOptions.fragmentCount = options.wallFragmentCount;
      p.fractureOptions.insideMaterial = inside;
      if (SceneObject* root = PrefractureAhead(o)) {
        for (SceneObject* f : root->Children()) f->SetTag(kLandmarkTag);
        root->AddComponent<FragmentBatch>();
        out.push_back(root);
      }
      continue;
    }
    Fracture& f = o.AddComponent<Fracture>();
    f.triggerOptions = trigger;
    f.fractureOptions.fragmentCount = options.fragmentCount;
    f.fractureOptions.asynchronous = true;
    f.fractureOptions.insideMaterial = inside;
    // The fragment root appears with the first fracture; its resting fragments are drawn merged.
    f.callbackOptions.onCompleted = std::make_shared<Event<>>();
    const Handle<Fracture> self(f);
    f.callbackOptions.onCompleted->Add([self] {
      Fracture* fracture = self.Get();
      SceneObject* root = fracture ? fracture->fragmentRoot.Get() : nullptr;
      if (root && !root->GetComponent<FragmentBatch>()) root->AddComponent<FragmentBatch>();
    });
    out.push_back(&o);
  }
  return out;
}

std::vector<LandmarkSpot> LandmarkSpotsFor(const std::vector<Vec3>& openGround) {
  using content::LandmarkKind;
  constexpr LandmarkKind kinds[] = {LandmarkKind::WaterTower, LandmarkKind::Statue, LandmarkKind::GlassDome,
                                    LandmarkKind::Billboard};
  // Per open square: one landmark in the middle, one on the path to its west (turned along it)
  // and a wall on the path to its north.
  std::vector<LandmarkSpot> spots;
  for (std::size_t i = 0; i < openGround.size(); ++i) {
    const Vec3 c = openGround[i];
    spots.push_back({kinds[(2 * i) % 4], c, 0});
    spots.push_back({kinds[(2 * i + 1) % 4], c + Vec3(-12, 0, 0), 90});
    spots.push_back({LandmarkKind::Wall, c + Vec3(0, 0, 12), 0});
  }
  return spots;
}

}  // namespace rubble
