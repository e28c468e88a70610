#include "game/scenes/sandbox/sandbox_fracture_yard.h"

#include <string>

#include "content/sandbox_meshes.h"
#include "content/toon_assets.h"
#include "game/fracture/fracture.h"
#include "game/scenes/setup/landmark_setup.h"
#include "game/fracture/plane_slicer.h"
#include "game/fracture/projectile.h"
#include "game/fracture/slice.h"
#include "game/fracture/unique_material.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace rubble {
namespace {

// A block for the slicing plane: a cube mesh with normals and uvs (what a cut needs), a
// highlight material of its own that shows where the plane would cut, a dynamic body.
void AddSliceBlock(Engine& engine, SceneObject& parent, const std::string& name, Vec3 pos, Vec3 size, Color color,
                   const std::shared_ptr<Material>& inside) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.GetTransform().SetPosition(pos);
  MeshData m = BuildPrimitiveMesh(PrimitiveType::Cube);
  for (Vec3& p : m.positions) p = Vec3(p.x * size.x, p.y * size.y, p.z * size.z);
  m.RecalculateBounds();
  o.AddComponent<MeshFilter>(Mesh::Create(std::move(m)));
  o.AddComponent<MeshRenderer>(content::MakeLit("HighlightSlice" + name, color));
  o.AddComponent<UniqueMaterial>();
  o.AddComponent<BoxCollider>().SetSize(size);
  o.AddComponent<RigidBody>().SetMass(size.x * size.y * size.z * 50);
  o.AddConfigured<Slice>([&](Slice& s) {
    // The halves can be cut again, twice.
    s.sliceOptions.enableReslicing = true;
    s.sliceOptions.maxResliceCount = 2;
    s.sliceOptions.insideMaterial = inside;
  });
}

}  // namespace

SandboxFractureTools AddSandboxFractureYard(Engine& engine, SceneObject& templates, SceneObject& camera) {
  // Behind the start view, clear of the camera's start place (inside a landmark every tap
  // would meet the landmark).
  SceneObject& yard = engine.CreateObject("FractureYard");
  LandmarkOptions options;
  options.fragmentCount = 16;
  options.wallFragmentCount = 14;
  options.attackTags.assign(std::begin(kSandboxFractureTags), std::end(kSandboxFractureTags));
  using content::LandmarkKind;
  const std::vector<LandmarkSpot> spots = {{LandmarkKind::Statue, {-8, 0, -32}, 0},
                                           {LandmarkKind::WaterTower, {-1, 0, -34}, 0},
                                           {LandmarkKind::GlassDome, {6, 0, -32}, 0},
                                           {LandmarkKind::Wall, {14, 0, -33}, 0}};
  const std::vector<SceneObject*> landmarks = AddFractureLandmarks(engine, yard, spots, options);
  // The glass dome is brittle: any knock breaks it, a falling fragment of its neighbours too.
  if (landmarks.size() > 2)
    if (auto* dome = landmarks[2]->GetComponent<Fracture>()) {
      dome->triggerOptions.filterCollisionsByTag = false;
      dome->triggerOptions.minimumCollisionForce = 300;
    }
  // The statue takes a hard hit from a tool.
  if (auto* statue = landmarks.empty() ? nullptr : landmarks[0]->GetComponent<Fracture>())
    statue->triggerOptions.minimumCollisionForce = 500;

  auto inside = content::MakeLit("SliceInside", {0.95f, 0.9f, 0.75f, 1});
  AddSliceBlock(engine, yard, "SliceLog", {-12, 0.6f, -25}, {5, 1.2f, 1.2f}, {0.62f, 0.42f, 0.24f, 1}, inside);
  AddSliceBlock(engine, yard, "SlicePillar", {-7, 1.5f, -25}, {1.2f, 3, 1.2f}, {0.5f, 0.6f, 0.85f, 1}, inside);
  AddSliceBlock(engine, yard, "SliceCube", {-3, 1, -26}, {2, 2, 2}, {0.85f, 0.45f, 0.6f, 1}, inside);

  SandboxFractureTools tools;
  // The slicing plane: a thin slab whose middle is the cut; its depth is how far a cut reaches.
  SceneObject& plane = engine.CreateObject("SlicePlane");
  MeshData slab = BuildPrimitiveMesh(PrimitiveType::Cube);
  for (Vec3& p : slab.positions) p = Vec3(p.x * 7, p.y * 0.05f, p.z * 6);
  slab.RecalculateBounds();
  plane.AddComponent<MeshFilter>(Mesh::Create(std::move(slab)));
  plane.AddComponent<MeshRenderer>(content::MakeGlow("SlicePlane", {1, 0.35f, 0.3f, 1}, 0.7f));
  // A trigger of its own, without a body: it stays awake, so blocks at rest still see it. It
  // covers what a cut sweeps (the slab and one more depth ahead), so what it shows is cut.
  plane.AddConfigured<BoxCollider>([](BoxCollider& c) {
    c.SetCenter({0, 0, 3});
    c.SetSize({7, 0.05f, 12});
    c.SetTrigger(true);
  });
  plane.AddComponent<PlaneSlicer>();
  // It first stands upright before the cube, across the view from the playground's middle.
  const Vec3 towardYard(0, 0, -1);
  plane.GetTransform().SetRotation(Quat::LookRotation(towardYard, Vec3::Cross(Vec3::Up(), towardYard).Normalized()));
  plane.GetTransform().SetPosition(Vec3(-3, 1, -26) - towardYard * 4.3f);
  plane.SetActive(false);
  tools.slicePlane = plane;

  // The fracture ball: heavy and fast, tagged for the yard's landmarks.
  SceneObject& ball = engine.CreateObject("FractureBall", &templates);
  ball.SetTag("Projectile");
  ball.AddComponent<MeshFilter>(content::PlainBall("FractureBall", 0.4f));
  ball.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeGlow("FractureBall", {0.95f, 0.25f, 0.2f, 1}, 0.5f)});
  ball.AddComponent<SphereCollider>().SetRadius(0.4f);
  ball.AddConfigured<RigidBody>([](RigidBody& rb) { rb.SetMass(20); });
  SceneObject& launcher = engine.CreateObject("Launcher", &camera);
  launcher.GetTransform().SetLocalPosition({0, -1, 1.5f});
  launcher.AddConfigured<Projectile>([&](Projectile& p) {
    p.projectile = ball;
    p.initialVelocity = 45;
  });
  tools.launcher = launcher;
  return tools;
}

}  // namespace rubble
