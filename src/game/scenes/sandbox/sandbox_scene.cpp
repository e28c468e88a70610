#include "game/scenes/sandbox/sandbox_scene.h"

#include <string>

#include "content/sandbox_meshes.h"
#include "content/toon_assets.h"
#include "game/attacks/destroyer.h"
#include "game/destruction/destruction.h"
#include "game/weapons/fire_gun.h"
#include "game/weapons/throw_ball.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

SceneObject& Block(Engine& engine, const std::string& name, SceneObject* parent, Vec3 pos, Vec3 size, Color color) {
  SceneObject& o = engine.CreateObject(name, parent);
  o.GetTransform().SetPosition(pos);
  o.AddComponent<MeshFilter>(content::PlainBox(name, size));
  o.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeLit(name, color)});
  o.AddConfigured<BoxCollider>([&](BoxCollider& c) { c.SetSize(size); });
  return o;
}

SceneObject& ToolButton(Engine& engine, SceneObject& parent, const std::string& label, Vec2 anchor, Vec2 offset,
                    SceneObject& target, const char* op) {
  SceneObject& b = engine.CreateObject(label + "Button", &parent);
  b.AddComponent<RectTransform>().Place(anchor, {200, 80}, offset);
  b.AddComponent<Image>().color = {0.93f, 0.93f, 0.96f, 0.95f};
  b.AddComponent<Button>().Bind(target, "SandboxTools", op);
  SceneObject& l = engine.CreateObject("Label", &b);
  l.AddComponent<RectTransform>().Stretch();
  Text& t = l.AddComponent<Text>();
  t.text = label;
  t.fontSize = 30;
  t.color = {0.12f, 0.14f, 0.2f, 1};
  t.alignment = TextAlign::MiddleCenter;
  t.raycastTarget = false;
  return b;
}

}  // namespace

void SandboxTools::SelectTool(int t) {
  tool = t == kBall ? kBall : kGun;
  if (SceneObject* g = gun.Get())
    if (auto* f = g->GetComponent<FireGun>()) f->SetEnabled(tool == kGun);
  if (SceneObject* c = thrower.Get())
    if (auto* b = c->GetComponent<ThrowBall>()) b->SetEnabled(tool == kBall);
}

void SandboxTools::Reset() { Engine::Current().Scenes().Load(kSandboxScene); }

void BuildSandbox(Engine& engine) {
  PhysicsWorld::Install(engine);
  SceneObject& sun = engine.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, 40, 0});
  sun.AddComponent<Light>().intensity = 1.0f;

  Block(engine, "Ground", nullptr, {0, -0.5f, 0}, {120, 1, 120}, {0.45f, 0.62f, 0.38f, 1});

  // A tower of frozen pieces that breaks like a city building.
  SceneObject& tower = engine.CreateObject("Tower");
  tower.GetTransform().SetPosition({0, 0, 10});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 3; ++x) {
      SceneObject& p = Block(engine, "Piece", &tower, {static_cast<float>(x) * 2 - 2, 1 + static_cast<float>(y) * 2, 10},
                             {2, 2, 2}, {0.85f, 0.78f, 0.66f, 1});
      p.SetTag("Building");
      p.SetLayer(Destruction::kPieceLayer);
      p.AddComponent<RigidBody>();
    }
  tower.AddComponent<Destruction>();

  // Loose crates to knock about.
  for (int i = 0; i < 8; ++i) {
    SceneObject& c = Block(engine, "Crate" + std::to_string(i), nullptr,
                           {-10.0f + static_cast<float>(i % 4) * 1.6f, 0.6f + static_cast<float>(i / 4) * 1.2f, 4},
                           {1.2f, 1.2f, 1.2f}, {0.72f, 0.48f, 0.25f, 1});
    c.AddComponent<RigidBody>();
  }

  // The gun's missile.
  SceneObject& templates = engine.CreateObject("Templates");
  templates.SetActive(false);
  SceneObject& missile = engine.CreateObject("GunMissile", &templates);
  missile.SetTag("Destroyer");
  missile.AddComponent<MeshFilter>(content::PlainBox("GunMissile", {0.3f, 0.3f, 0.8f}));
  missile.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeGlow("GunMissile", {1, 0.6f, 0.2f, 1})});
  RigidBody& rb = missile.AddComponent<RigidBody>();
  rb.SetUseGravity(false);
  missile.AddComponent<SphereCollider>().SetRadius(0.25f);
  missile.AddConfigured<Destroyer>([](Destroyer& d) {
    d.attackInfo.damage = 20;
    d.attackInfo.damageRadius = 1.5f;
  });
  SceneObject& ball = engine.CreateObject("Ball", &templates);
  ball.AddComponent<MeshFilter>(content::PlainBall("Ball", 0.3f));
  ball.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeLit("Ball", {0.2f, 0.4f, 0.9f, 1})});
  ball.AddComponent<SphereCollider>().SetRadius(0.3f);
  ball.AddComponent<RigidBody>();

  SceneObject& cameraObject = engine.CreateObject("MainCamera");
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetPosition({0, 8, -18});
  cameraObject.GetTransform().SetEulerAngles({18, 0, 0});
  cameraObject.AddConfigured<Camera>([](Camera& c) { c.fieldOfView = 60; });

  SceneObject& gun = engine.CreateObject("Gun");
  gun.GetTransform().SetPosition({3, 4, -14});
  gun.AddConfigured<FireGun>([&](FireGun& f) {
    f.launcher = gun;
    f.missileAttack = missile;
  });

  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& power = engine.CreateObject("ThrowPower", &canvas);
  power.AddComponent<RectTransform>().Place({0.5f, 0}, {400, 60}, {0, 40});
  Text& powerText = power.AddComponent<Text>();
  powerText.fontSize = 30;
  powerText.alignment = TextAlign::MiddleCenter;
  powerText.raycastTarget = false;
  cameraObject.AddConfigured<ThrowBall>([&](ThrowBall& t) {
    t.ball = ball;
    t.forceMultiplier = 600;
    t.text = powerText;
  });

  SceneObject& toolsObject = engine.CreateObject("Tools");
  SandboxTools& tools = toolsObject.AddConfigured<SandboxTools>([&](SandboxTools& t) {
    t.gun = gun;
    t.thrower = cameraObject;
  });
  (void)tools;
  SceneObject& panel = engine.CreateObject("ToolPanel", &canvas);
  panel.AddComponent<RectTransform>().Stretch();
  ToolButton(engine, panel, "Gun", {0, 1}, {120, -60}, toolsObject, "SelectGun");
  ToolButton(engine, panel, "Ball", {0, 1}, {340, -60}, toolsObject, "SelectBall");
  ToolButton(engine, panel, "Reset", {1, 1}, {-120, -60}, toolsObject, "Reset");
}

void RegisterSandboxScene(SceneManager& scenes) { scenes.Register(kSandboxScene, BuildSandbox); }

void RegisterSandboxTypes() {
  Reflection::Register<SandboxTools>("SandboxTools")
      .Field("gun", &SandboxTools::gun)
      .Field("thrower", &SandboxTools::thrower)
      .Field("tool", &SandboxTools::tool)
      .Op("SelectGun", &SandboxTools::SelectGun)
      .Op("SelectBall", &SandboxTools::SelectBall)
      .Op("Reset", &SandboxTools::Reset);
}

}  // namespace rubble
