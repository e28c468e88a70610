#include "game/scenes/sandbox/sandbox_scene.h"

#include <cmath>
#include <string>

#include "content/city_meshes.h"
#include "content/city_textures.h"
#include "content/effects.h"
#include "content/mesh_builder.h"
#include "content/sandbox_meshes.h"
#include "content/toon_assets.h"
#include "content/toon_sounds.h"
#include "game/attacks/destroyer.h"
#include "game/destruction/building_supports.h"
#include "game/destruction/destruction.h"
#include "game/destruction/hole_creation.h"
#include "game/destruction/mesh_chunk_creator.h"
#include "game/destruction/mesh_destruction.h"
#include "game/destruction/modify_cube_mesh.h"
#include "game/destruction/remove_mesh_with_material.h"
#include "game/destruction/scale_down_effect.h"
#include "game/frontend/ui_kit.h"
#include "game/fracture/plane_slicer.h"
#include "game/fracture/projectile.h"
#include "game/fracture/toggle_text.h"
#include "game/scenes/city/night_lights.h"
#include "game/scenes/sandbox/sandbox_camera.h"
#include "game/scenes/sandbox/sandbox_fracture_yard.h"
#include "game/scenes/sandbox/sandbox_import.h"
#include "game/scenes/setup/debris_setup.h"
#include "game/weapons/fire_gun.h"
#include "game/weapons/fire_gun_alt.h"
#include "game/weapons/pointer_over_ui.h"
#include "game/weapons/throw_ball.h"
#include "game/weapons/touch_drag.h"
#include "game/world/check_points.h"
#include "game/world/de_activate.h"
#include "game/world/disable_cut_scene.h"
#include "game/world/event_sender.h"
#include "game/world/player_health.h"
#include "game/world/skybox_control.h"
#include "game/world/slow_motion.h"
#include "game/world/state_script.h"
#include "game/world/trigger_reactions.h"
#include "game/world/waypoint.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

// pos is a world position even under a parent: the tower's pieces give z 14 again although the
// tower itself stands at z 14. The size goes into both mesh and collider and the scale is left
// alone, so a later change of size has to touch both.
SceneObject& Block(Engine& engine, const std::string& name, SceneObject* parent, Vec3 pos, Vec3 size, Color color) {
  SceneObject& o = engine.CreateObject(name, parent);
  o.GetTransform().SetPosition(pos);
  o.AddComponent<MeshFilter>(content::PlainBox(name, size));
  o.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeLit(name, color)});
  o.AddConfigured<BoxCollider>([&](BoxCollider& c) { c.SetSize(size); });
  return o;
}

// The text fills its parent and is no raycast target, so a press on the words reaches the button
// or strip beneath.
Text& Label(Engine& engine, SceneObject& parent, const std::string& text, int size, Color color) {
  SceneObject& l = engine.CreateObject("Label", &parent);
  l.AddComponent<RectTransform>().Stretch();
  Text& t = l.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = TextAlign::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

// The playground's floor: a grid of grass tiles, one ground picture each, so the grass has a
// grain at every distance without a repeating texture; the collider is still one flat box.
constexpr float kGroundSize = 140, kGroundTile = 5;

std::shared_ptr<Mesh> GroundMesh() {
  content::MeshBuilder b("SandboxGround", 1);
  const float h = kGroundSize / 2;
  const int tiles = static_cast<int>(kGroundSize / kGroundTile);
  for (int j = 0; j < tiles; ++j) {
    for (int i = 0; i < tiles; ++i) {
      const float x0 = -h + static_cast<float>(i) * kGroundTile, z0 = -h + static_cast<float>(j) * kGroundTile;
      const float x1 = x0 + kGroundTile, z1 = z0 + kGroundTile;
      b.AddQuad({x0, 0.5f, z0}, {x1, 0.5f, z0}, {x1, 0.5f, z1}, {x0, 0.5f, z1}, {0, 1, 0});
    }
  }
  // The rim, seen from far out over the edge of the world.
  b.AddQuad({-h, -0.5f, -h}, {h, -0.5f, -h}, {h, 0.5f, -h}, {-h, 0.5f, -h}, {0, 0, -1});
  b.AddQuad({-h, -0.5f, h}, {h, -0.5f, h}, {h, 0.5f, h}, {-h, 0.5f, h}, {0, 0, 1});
  b.AddQuad({-h, -0.5f, -h}, {-h, -0.5f, h}, {-h, 0.5f, h}, {-h, 0.5f, -h}, {-1, 0, 0});
  b.AddQuad({h, -0.5f, -h}, {h, -0.5f, h}, {h, 0.5f, h}, {h, 0.5f, -h}, {1, 0, 0});
  return Mesh::Create(b.Build());
}

/// The grass picture on the renderer drawing now (none without one: a headless run draws
/// nothing). Made once per renderer; scenes reloading it share the texture.
TextureHandle GroundTexture() {
  static const Renderer* owner = nullptr;
  static TextureHandle texture = 0;
  Renderer* renderer = Renderer::Current();
  if (!renderer) return 0;
  if (owner != renderer || texture == 0) {
    const content::Picture grass = content::MakeGroundPicture(content::GroundPicture::Grass, 112, 160, 86, 7);
    texture = renderer->CreateTexture(grass.size, grass.size, grass.rgba.data());
    owner = renderer;
  }
  return texture;
}

void BuildGround(Engine& engine) {
  SceneObject& ground = engine.CreateObject("Terrain");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<MeshFilter>(GroundMesh());
  // White: the picture carries the colour.
  auto material = content::MakeLit("Terrain", {1, 1, 1, 1});
  material->SetMainTexture(GroundTexture());
  ground.AddComponent<MeshRenderer>().SetSharedMaterials({material});
  ground.AddConfigured<BoxCollider>([](BoxCollider& c) { c.SetSize({kGroundSize, 1, kGroundSize}); });
}

// Lamps round the yard, facing in; their heads glow and their pools of light come on at night.
void BuildYardLamps(Engine& engine, const SandboxTools& looks) {
  SceneObject& root = engine.CreateObject("YardLamps");
  content::MeshBuilder b("YardLamp", 2);
  b.AddCylinder({0, 0, 0}, 0.12f, 0.09f, 4.6f, 8, 0);
  b.AddBox({0, 4.6f, 0.6f}, {0.12f, 0.12f, 1.4f}, 0);  // the arm
  b.AddBox({0, 4.5f, 1.25f}, {0.45f, 0.16f, 0.7f}, 1);  // the head
  auto lampMesh = Mesh::Create(b.Build());
  auto post = content::MakeLit("YardLampPost", {0.22f, 0.24f, 0.25f, 1});
  auto head = content::MakeGlow("YardLampHead", {1.0f, 0.85f, 0.55f, 1}, 0.2f);
  auto poolMesh = Mesh::Create(content::LightPoolMesh(5.0f));
  auto poolLight = Material::Create(ShaderKind::Additive, "YardLightPool");
  poolLight->SetColor({1.0f, 0.8f, 0.5f, 0.0f});
  std::vector<Handle<SceneObject>> pools;
  const Vec2 spots[] = {{-40, -32}, {-12, -32}, {18, -32}, {-40, 24}, {-12, 24}, {18, 24}, {-46, -4}, {26, -4}};
  int n = 0;
  for (Vec2 s : spots) {
    SceneObject& lamp = engine.CreateObject("Lamp" + std::to_string(n++), &root);
    lamp.GetTransform().SetPosition({s.x, 0, s.y});
    lamp.GetTransform().SetEulerAngles({0, std::atan2(-s.x, -s.y) * 57.2957795f, 0});
    lamp.AddComponent<MeshFilter>(lampMesh);
    lamp.AddComponent<MeshRenderer>().SetSharedMaterials({post, head});
    SceneObject& pool = engine.CreateObject("LightPool", &lamp);
    pool.GetTransform().SetLocalPosition({0, 0.03f, 1.25f});
    pool.AddComponent<MeshFilter>(poolMesh);
    pool.AddComponent<MeshRenderer>().SetSharedMaterials({poolLight});
    pool.GetComponent<MeshRenderer>()->castShadows = false;
    pool.SetActive(false);
    pools.emplace_back(&pool);
  }
  // No sky of its own: the lights follow whichever sky the Night and Day buttons show.
  root.AddConfigured<NightLights>([&](NightLights& l) {
    l.windows = {head};
    l.lampPool = poolLight;
    l.lampPoolAlpha = 0.09f;
    l.pools = std::move(pools);
    l.dayAmbient = looks.dayAmbient;
    l.nightAmbient = looks.nightAmbient;
    l.dayFog = l.nightFog = RenderSettings::Current().fogColor;
  });
}

SceneObject& ToolButton(Engine& engine, SceneObject& parent, const std::string& label, Vec2 anchor, Vec2 offset,
                        SceneObject& target, const char* op, const char* component = "SandboxTools") {
  SceneObject& b = engine.CreateObject(label + "Button", &parent);
  b.AddComponent<RectTransform>().Place(anchor, {150, 70}, offset);
  ui_kit::Kit kit(engine);
  kit.Face(b, {0.93f, 0.93f, 0.96f, 0.95f});
  b.AddComponent<Button>().Bind(target, component, op);
  Text& text = Label(engine, b, label, 28, {0.12f, 0.14f, 0.2f, 1});
  text.face = FontFace::Display;
  text.wrap = false;  // beside its icon a long word is drawn smaller, not broken
  if (const std::string icon = ui_kit::IconFor(label); !icon.empty()) kit.AddIcon(b, icon);
  return b;
}

/// As wide as the screen less a margin, at any aspect, `height` tall, `y` from the middle.
void AcrossTheMiddle(RectTransform& r, float height, float y) {
  r.anchorMin = {0, 0.5f};
  r.anchorMax = {1, 0.5f};
  r.pivot = {0.5f, 0.5f};
  r.sizeDelta = {-40, height};
  r.SetAnchoredPosition({0, y});
}

/// A flat grid of w x d vertices one unit apart in x and z, row by row (what the tile cutter
/// expects).
MeshData Grid(int w, int d) {
  MeshData m;
  m.name = "grid";
  // Vertex (x, z) gets index z * w + x; the triangles below and whoever cuts the grid rely on that
  // order.
  for (int z = 0; z < d; ++z)
    for (int x = 0; x < w; ++x) m.positions.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
  m.submeshes.emplace_back();
  // Both loops stop one short because a cell needs the next row and column. A grid one vertex wide
  // or deep therefore has no triangles.
  for (int z = 0; z + 1 < d; ++z)
    for (int x = 0; x + 1 < w; ++x) {
      // i is the cell's near left corner and n the step to the next row. With w = 3 the first cell
      // gives the triangles 0, 3, 1 and 1, 3, 4, wound so that the cross product of their edges
      // points up.
      const auto i = static_cast<std::uint32_t>(z * w + x), n = static_cast<std::uint32_t>(w);
      m.submeshes[0].insert(m.submeshes[0].end(), {i, i + n, i + 1, i + 1, i + n, i + n + 1});
    }
  m.RecalculateNormals();
  m.RecalculateBounds();
  return m;
}

/// An upright board of w x h cells of the given size (x and y), finely divided so hits cave in
/// locally.
MeshData Board(int w, int h, float cell) {
  // w cells need w + 1 vertices in a row, and likewise for h.
  MeshData m = Grid(w + 1, h + 1);
  // Centres the board on x and stands the grid's z up as height. For 32 x 24 cells of 0.25 the
  // board reaches from x -4 to 4 and from y 0 to 6. The normals and bounds that Grid worked out
  // were for a flat sheet, so both are computed again.
  for (Vec3& p : m.positions) p = {(p.x - static_cast<float>(w) / 2) * cell, p.z * cell, 0};
  m.RecalculateNormals();
  m.RecalculateBounds();
  return m;
}

void BuildTargets(Engine& engine) {
  // A tower of frozen pieces that breaks like a city building.
  SceneObject& tower = engine.CreateObject("Tower");
  tower.GetTransform().SetPosition({0, 0, 14});
  const Color stone[2] = {{0.86f, 0.78f, 0.64f, 1}, {0.74f, 0.66f, 0.55f, 1}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 3; ++x) {
      SceneObject& p = Block(engine, "Piece", &tower, {static_cast<float>(x) * 2 - 2, 1 + static_cast<float>(y) * 2, 14},
                             {2, 2, 2}, stone[(x + y) % 2]);
      p.SetTag("Building");
      p.SetLayer(Destruction::kPieceLayer);
      p.AddComponent<RigidBody>();
    }
  tower.AddComponent<Destruction>();
  // Pieces left with nothing under them fall, and broken ones crumble, as in the cities.
  tower.AddComponent<BuildingSupports>().LayOutFromPieces();
  std::vector<std::shared_ptr<Mesh>> pieceMeshes;
  for (SceneObject* p : tower.Children())
    if (auto* f = p->GetComponent<MeshFilter>()) pieceMeshes.push_back(f->SharedMesh());
  PrepareDebris(pieceMeshes);
  BuildDebrisPool(engine);

  // Loose crates.
  for (int i = 0; i < 8; ++i) {
    SceneObject& c = Block(engine, "Crate" + std::to_string(i), nullptr,
                           {-12.0f + static_cast<float>(i % 4) * 1.4f, 0.6f + static_cast<float>(i / 4) * 1.2f, 6},
                           {1.2f, 1.2f, 1.2f}, {0.72f, 0.48f, 0.25f, 1});
    c.AddComponent<RigidBody>();
  }

  // The collector pit beside the tower: loose pieces that fall in vanish, every third stays.
  SceneObject& pit = Block(engine, "CollectorPit", nullptr, {7, 0.15f, 14}, {5, 0.3f, 8}, {0.25f, 0.25f, 0.3f, 1});
  pit.AddComponent<ScaleDownEffect>();

  // A target board whose mesh caves in where it is hit.
  SceneObject& board = engine.CreateObject("TargetBoard");
  board.GetTransform().SetPosition({-9, 0, 16});
  board.AddComponent<MeshFilter>(Mesh::Create(Board(32, 24, 0.25f)));
  board.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeLit("Board", {0.9f, 0.3f, 0.25f, 1})});
  board.AddConfigured<BoxCollider>([](BoxCollider& b) {
    b.SetCenter({0, 3, 0});
    b.SetSize({8, 6, 0.4f});
  });
  board.AddComponent<MeshDestruction>();
  board.AddComponent<SandboxTargetBoard>();

  // A ghost wall: balls pass through it and punch holes where they enter.
  SceneObject& ghost = engine.CreateObject("GhostWall");
  ghost.GetTransform().SetPosition({12, 0, 4});
  ghost.GetTransform().SetEulerAngles({0, -25, 0});
  ghost.AddComponent<MeshFilter>(Mesh::Create(Board(24, 20, 0.25f)));
  ghost.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeLit("Ghost", {0.55f, 0.8f, 0.95f, 1})});
  ghost.AddConfigured<BoxCollider>([](BoxCollider& b) {
    b.SetCenter({0, 2.5f, 0});
    b.SetSize({6, 5, 0.6f});
    b.SetTrigger(true);
  });
  ghost.AddConfigured<HoleCreation>([](HoleCreation& h) { h.deletionRadius = 1.2f; });

  // A tiled patio cut from one grid; the tiles lie apart with a cell's gap between them.
  SceneObject& patio = engine.CreateObject("Patio");
  patio.GetTransform().SetPosition({-34, 0.02f, -20});
  patio.AddComponent<MeshFilter>(Mesh::Create(Grid(21, 21)));
  MeshRenderer& patioRenderer = patio.AddComponent<MeshRenderer>();
  patioRenderer.SetSharedMaterials({content::MakeLit("Patio", {0.8f, 0.75f, 0.68f, 1})});
  patioRenderer.SetEnabled(false);  // the tiles stand for it
  patio.AddConfigured<MeshChunkCreator>([](MeshChunkCreator& c) { c.chunkSize = 5; });

  // A block extended by a roof when the scene starts.
  SceneObject& block = Block(engine, "ExtendedBlock", nullptr, {-16, 1, 0}, {2, 2, 2}, {0.4f, 0.7f, 0.45f, 1});
  auto& roof = block.AddConfigured<ModifyCubeMesh>([](ModifyCubeMesh& m) {
    m.additionalVertices = {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {0, 2.2f, 0}};
    m.additionalTriangles = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};
  });
  block.AddConfigured<EventSender>([&](EventSender& e) { e.onStart = {{block, "ModifyCubeMesh", "Modify"}}; });
  (void)roof;

  // A house whose window sub-mesh goes when it starts.
  SceneObject& house = engine.CreateObject("House");
  house.GetTransform().SetPosition({-16, 0, 8});
  content::MeshBuilder hb("House", 2);
  hb.AddBox({0, 1.5f, 0}, {4, 3, 3}, 0);
  hb.AddBox({0, 1.6f, -1.55f}, {2.4f, 1.2f, 0.1f}, 1);
  house.AddComponent<MeshFilter>(Mesh::Create(hb.Build()));
  auto glass = content::MakeGlow("Window", {0.6f, 0.85f, 1, 1});
  house.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeLit("Walls", {0.95f, 0.9f, 0.8f, 1}), glass});
  house.AddConfigured<BoxCollider>([](BoxCollider& b) {
    b.SetCenter({0, 1.5f, 0});
    b.SetSize({4, 3, 3});
  });
  house.AddConfigured<RemoveMeshWithMaterial>([&](RemoveMeshWithMaterial& r) { r.materialToRemove = glass; });
}

void BuildDummyPoolAndCourse(Engine& engine, SceneObject& canvas) {
  // A dummy that counts the gun's hits and falls over on the eleventh.
  SceneObject& dummy = Block(engine, "Dummy", nullptr, {6, 1.5f, 4}, {1, 3, 1}, {0.95f, 0.8f, 0.3f, 1});
  Animator& animator = dummy.AddConfigured<Animator>([](Animator& a) {
    // The lines below set up the clips by index, so Idle must stay first and Death second.
    a.clips = {{"Idle"}, {"Death"}};
    a.clips[0].motion = AnimationMotion::Pulse;
    a.clips[0].amount = 0.03f;
    a.clips[1].motion = AnimationMotion::Spin;
    a.clips[1].loop = false;
    a.clips[1].amount = 180;
    // An event at time 0 of the death clip calls StateScript on this object by name, which ties
    // the sound to the animation and not to the code that counts hits.
    a.clips[1].events = {{0, "StateScript", "OnStateEnter"}};
    a.defaultClip = "Idle";
    a.transitions = {{"Death", "Death"}};
  });
  dummy.AddConfigured<PlayerHealth>([&](PlayerHealth& h) { h.animator = animator; });
  dummy.AddConfigured<SoundSource>([](SoundSource& s) { s.clip = content::BreakClip(0); });
  dummy.AddConfigured<StateScript>([](StateScript& s) {
    s.audioClip = content::BreakClip(1);
    s.delaySound = 0.2f;
  });

  // A pool: the first ball in makes a splash sound; each ball splashes as it enters.
  SceneObject& pool = Block(engine, "Pool", nullptr, {14, 0.05f, -8}, {8, 0.1f, 6}, {0.2f, 0.45f, 0.85f, 1});
  pool.SetTag("Water");
  // Replaces the thin box Block made. The volume is 1.2 high around y 0.05 and so reaches up to y
  // 0.65, well above the visible slab. Being a trigger, it lets balls sink through to the ground.
  pool.GetComponent<BoxCollider>()->SetSize({8, 1.2f, 6});
  pool.GetComponent<BoxCollider>()->SetTrigger(true);
  SoundSource& splashSound = pool.AddComponent<SoundSource>();
  splashSound.clip = content::SelectClip();
  pool.AddConfigured<PlayStepInWaterSound>([&](PlayStepInWaterSound& p) { p.stepInWater = splashSound; });

  // A checkpoint course for the balls: rings one after another, a flag after the last.
  SceneObject& course = engine.CreateObject("Course");
  std::vector<Handle<SceneObject>> points;
  for (int i = 0; i < 3; ++i) {
    SceneObject& p = engine.CreateObject("CheckPoint" + std::to_string(i), &course);
    // The rings stand at x -4, 0 and 4, and the flag follows the same step at x 8.
    p.GetTransform().SetPosition({-4.0f + static_cast<float>(i) * 4, 1.5f, -4});
    p.AddComponent<MeshFilter>(content::PlainBox("Ring", {2.4f, 2.4f, 0.2f}));
    p.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeGlow("Ring", {0.3f, 1, 0.4f, 1}, 0.8f)});
    p.AddConfigured<BoxCollider>([](BoxCollider& b) {
      // The trigger is 1.5 deep while the ring looks 0.2 thick, so a fast ball is less likely to
      // pass it between two physics steps.
      b.SetSize({2.4f, 2.4f, 1.5f});
      b.SetTrigger(true);
    });
    p.AddComponent<CheckPoint>();
    // The order of this list is the order of the course.
    points.emplace_back(&p);
    // Invisible markers along the course.
    SceneObject& marker = engine.CreateObject("Waypoint" + std::to_string(i), &course);
    marker.GetTransform().SetPosition({-4.0f + static_cast<float>(i) * 4, 0.2f, -6});
    marker.AddComponent<MeshFilter>(content::PlainBox("Marker", {0.3f, 0.3f, 0.3f}));
    marker.AddComponent<MeshRenderer>();
    marker.AddComponent<Waypoint>();
  }
  SceneObject& flag = Block(engine, "GoalFlag", &course, {8, 1.5f, -4}, {0.3f, 3, 0.3f}, {1, 0.85f, 0.2f, 1});
  course.AddConfigured<CheckPointsManager>([&](CheckPointsManager& m) {
    m.checkPoints = points;
    m.Target = flag;
  });
  // The flag's note, shown when a ball reaches the flag.
  SceneObject& note = engine.CreateObject("CourseDone", &canvas);
  note.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {600, 80}, {0, 180});
  Label(engine, note, "Course complete!", 40, {1, 0.95f, 0.6f, 1});
  note.AddComponent<deActivate>().timeToDisable = 4;
  // Hidden until ShowInfo on the flag's zone, which is handed this note below, brings it up.
  note.SetActive(false);
  // The flag's own box is solid, so arrival is felt by a wider trigger on a child. The child keeps
  // the flag's position and follows it if the flag moves.
  SceneObject& flagZone = engine.CreateObject("FlagZone", &flag);
  flagZone.AddConfigured<BoxCollider>([](BoxCollider& b) {
    b.SetSize({3, 4, 3});
    b.SetTrigger(true);
  });
  flagZone.AddConfigured<ShowInfo>([&](ShowInfo& s) { s.infoToShow = note; });
}

}  // namespace

// The one place where tools are switched: it sets every part for the new tool, so two tools can't
// be left live together. A number outside the range falls back to the gun. Each handle is checked
// first, so a part that is absent is skipped and the rest still switch.
void SandboxTools::SelectTool(int t) {
  tool = (t >= 0 && t < kToolCount) ? t : kGun;
  if (SceneObject* g = gun.Get())
    if (auto* f = g->GetComponent<FireGun>()) f->SetEnabled(tool == kGun);
  if (SceneObject* l = laser.Get())
    if (auto* f = l->GetComponent<FireGunAlt>()) {
      f->SetEnabled(tool == kLaser);
      // OnFrame no longer reaches its laser code once another tool is chosen, so a held trigger
      // and a visible beam have to be ended here. If the laser itself is chosen, OnFrame sets the
      // trigger again on its next run.
      f->triggerHeld = false;
      if (SceneObject* line = f->laserLine.Get()) line->SetActive(false);
    }
  if (SceneObject* c = thrower.Get()) {
    if (auto* b = c->GetComponent<ThrowBall>()) b->SetEnabled(tool == kBall);
    if (auto* cam = c->GetComponent<SandboxCamera>()) cam->wheelZooms = tool != kBall;  // the thrower's power
  }
  // The plane is only in the world while its tool is live: otherwise it would catch other
  // tools' shots and hide what is behind it.
  if (SceneObject* p = slicePlane.Get()) p->SetActive(tool == kSlice);
  if (SceneObject* c = sliceControls.Get()) c->SetActive(tool == kSlice);
  if (SceneObject* l = launcher.Get())
    if (auto* p = l->GetComponent<Projectile>()) p->SetEnabled(tool == kProjectile);
  // Lights the mark of the chosen tool and clears the others; highlights is indexed by tool
  // number.
  for (int i = 0; i < kToolCount; ++i)
    if (SceneObject* h = highlights[i].Get()) h->SetActive(i == tool);
}

// Turns a tap into a point in the world and passes it to the live tool. OnFrame calls it only for
// the slicing plane and the fracture ball.
void SandboxTools::TapWorld(Vec2 screen) {
  Camera* camera = Camera::Main();
  if (!camera) return;
  // Trigger volumes (rings, the pool, the plane itself) are no place to aim at.
  const auto hit = Physics::Raycast(camera->ScreenPointToRay(screen), 500, layers::kDefaultQuery, QueryTriggers::Ignore);
  // A tap at the sky, or at something more than 500 units away, is dropped: the plane stays where
  // it was and no ball is fired.
  if (!hit) return;
  if (tool == kSlice) PlaceSlicePlane(hit->point);
  if (tool == kProjectile) FireProjectileAt(hit->point);
}

// Stands the plane upright along the view at the tapped point. A tilt made with TurnPlane is lost,
// because the rotation is set anew.
void SandboxTools::PlaceSlicePlane(Vec3 point) {
  SceneObject* p = slicePlane.Get();
  Camera* camera = Camera::Main();
  if (!p || !camera) return;
  Vec3 forward = camera->GetTransform().Forward();
  // Dropping the height keeps the plane upright however steeply the camera looks down.
  forward.y = 0;
  // A view straight down leaves almost nothing to normalize, so the world's forward stands in.
  if (forward.Length() < 1e-4f) forward = Vec3::Forward();
  forward = forward.Normalized();
  // For a view along +z this is +x: up crossed with forward points to the right of the view.
  const Vec3 across = Vec3::Cross(Vec3::Up(), forward).Normalized();
  Transform& t = p->GetTransform();
  // The cut's normal (the plane's up) points across the view; its sweep runs along the view
  // from just before the point, so the whole object behind the point is reached.
  t.SetRotation(Quat::LookRotation(forward, across));
  // Half the slab's depth along z, used when the mesh can't be read. The yard's slab is 6 deep, so
  // the measured value is also 3.
  float depth = 3;
  if (auto* filter = p->GetComponent<MeshFilter>(); filter && filter->SharedMesh())
    depth = filter->SharedMesh()->GetBounds().extents.z * t.LocalScale().z;
  // Steps back by half the slab and 0.3 more. For a tap at z 10 seen along +z, the middle goes to
  // z 6.7 and the slab ends at 9.7, just before the surface.
  t.SetPosition(point - forward * (depth + 0.3f));
}

// Cuts where the plane stands now. The plane is active only while the slice tool is chosen, and
// its buttons are shown on the same condition.
void SandboxTools::Cut() {
  if (SceneObject* p = slicePlane.Get())
    if (auto* slicer = p->GetComponent<PlaneSlicer>()) slicer->SliceNow();
}

void SandboxTools::TurnPlane() {
  // Turning about the plane's own forward tilts the cut but keeps the direction it sweeps in. Two
  // presses bring it from upright to level, and four turn it over into the same cut.
  if (SceneObject* p = slicePlane.Get()) p->GetTransform().Rotate(Vec3::Forward(), 45, Space::Self);
}

void SandboxTools::FireProjectileAt(Vec3 point) {
  SceneObject* l = launcher.Get();
  auto* projectile = l ? l->GetComponent<Projectile>() : nullptr;
  // The speed is a divisor below, so zero must not get past this line.
  if (!projectile || projectile->initialVelocity <= 0) return;
  // Aim above the point by the fall over the flight, so the ball arrives where it was sent.
  const Vec3 from = l->GetTransform().Position();
  // Time for the straight way, an estimate that leaves out the slight extra length of the arc.
  const float seconds = Vec3::Distance(from, point) / projectile->initialVelocity;
  // Gravity's y is negative when things fall down, and only its size is wanted. Without a physics
  // world 9.81 is used.
  const float g = std::abs(PhysicsWorld::Current() ? PhysicsWorld::Current()->Gravity().y : 9.81f);
  // At speed 45 a target 45 units away takes one second, in which the ball falls about 4.9 units;
  // the launcher is aimed that much higher. The turn has to come before Fire.
  l->GetTransform().LookAt(point + Vec3::Up() * (0.5f * g * seconds * seconds));
  projectile->Fire();
}

void SandboxTools::OnFrame() {
  // The back key is ignored when no main menu is registered, so a sandbox that runs alone doesn't
  // try to load a scene that isn't there.
  if (Input::BackKeyDown() && Engine::Current().Scenes().Has("MainMenu")) {
    Menu();
    // A change of scene was just asked for, so no tool acts on this frame.
    return;
  }
  if (tool == kSlice || tool == kProjectile) {
    // A tap: a finger lifted soon and near where it went down, not on a control.
    for (int i = 0; i < Input::TouchCount(); ++i) {
      const Touch touch = Input::GetTouch(i);
      // Whether a finger was on a control is judged by where it went down, so sliding off a button
      // doesn't count as a tap in the world. Time and distance must both be under the gun's
      // limits, which makes a tap mean the same for these tools.
      if (touch.phase != TouchPhase::Ended || Time::Now() - touch.startTime >= FireGun::kTapSeconds ||
          Vec2::Distance(touch.position, touch.startPosition) >= FireGun::kTapPixels || PointerOverUi(touch.startPosition))
        continue;
      TapWorld(touch.position);
    }
    // These two tools need nothing further, and the code below is for the laser.
    return;
  }
  // The gun and the thrower get nothing from this method; SelectTool only switches their
  // components on and off.
  if (tool != kLaser) return;
  SceneObject* l = laser.Get();
  auto* f = l ? l->GetComponent<FireGunAlt>() : nullptr;
  Camera* camera = Camera::Main();
  if (!f || !camera) return;
  // The laser aims where the pointer is; a finger or the primary button held fires it on a
  // touch screen (the secondary button fires it with a mouse). Held for a script, it aims at
  // the middle of the view.
  Vec2 pointer = Input::MousePosition();
  if (Input::TouchCount() > 0) pointer = Input::GetTouch(0).position;
  // A finger on a control is the control's.
  const bool free = !PointerOverUi(pointer);
  // Exactly one finger fires. With two fingers down the camera pans and zooms, and the laser
  // shouldn't go off meanwhile.
  const bool touching = free && Input::TouchCount() == 1, pressing = free && Input::GetMouseButton(MouseButton::Primary);
  if (holdLaser && !touching && !pressing)
    pointer = {static_cast<float>(camera->pixelWidth) / 2, static_cast<float>(camera->pixelHeight) / 2};
  const Ray ray = camera->ScreenPointToRay(pointer);
  const auto hit = Physics::Raycast(ray, 500);
  // When the ray meets nothing, a point 200 units along it serves as the target, so the laser
  // still turns with the pointer.
  const Vec3 aim = hit ? hit->point : ray.origin + ray.direction * 200.0f;
  l->GetTransform().LookAt(aim);
  // Written on each pass, so the trigger is released in the first frame in which nothing holds it.
  f->triggerHeld = holdLaser || touching || pressing;
}

void SandboxTools::ToggleSlowMotion() {
  // The object's existence is the switch: if it is there, slow motion is on. Immediate destruction
  // and the reset of the handle finish before the mark is updated at the end, so the mark shows
  // the new state.
  if (SceneObject* s = slowMotion.Get()) {
    Engine::Current().DestroyImmediate(s);  // normal speed returns with it
    slowMotion.Reset();
  } else {
    SceneObject& o = Engine::Current().CreateObject("SlowMotion");
    o.AddConfigured<SlowMotion>([](SlowMotion& m) { m.slowTime = kSlowTime; });
    slowMotion = o;
  }
  if (SceneObject* mark = slowMark.Get()) mark->SetActive(SlowMotionOn());
}

void SandboxTools::OnLateFrame() {
  // After the thrower wrote its power: the player reads it as a whole number.
  Text* t = powerText.Get();
  if (!t) return;
  SceneObject* c = thrower.Get();
  const auto* b = c ? c->GetComponent<ThrowBall>() : nullptr;
  const bool show = tool == kBall && b && std::isfinite(b->forceMultiplier);
  if (SceneObject* plate = powerPlate.Get()) plate->SetActive(show);
  if (show) t->text = "Throw Power: " + std::to_string(static_cast<long long>(std::lround(b->forceMultiplier)));
}

void SandboxTools::Night() {
  SceneObject* s = sun.Get();
  if (auto* sky = s ? s->GetComponent<SkyboxControl>() : nullptr) sky->ChangeSkyboxToNight();
  if (auto* light = s ? s->GetComponent<Light>() : nullptr) light->intensity = nightSun;
  RenderSettings::Current().ambientLight = nightAmbient;
}

void SandboxTools::Day() {
  SceneObject* s = sun.Get();
  if (auto* sky = s ? s->GetComponent<SkyboxControl>() : nullptr) sky->ChangeSkyBoxToDay();
  if (auto* light = s ? s->GetComponent<Light>() : nullptr) light->intensity = daySun;
  RenderSettings::Current().ambientLight = dayAmbient;
}

// Loading the scene again builds everything from scratch, which also drops the chosen tool and the
// progress on the course.
void SandboxTools::Reset() { Engine::Current().Scenes().Load(kSandboxScene); }

void SandboxTools::Menu() {
  Time::SetScale(1);  // slow motion ends with the scene; nothing else may carry over
  Engine::Current().Scenes().Load("MainMenu");
}

void SandboxTargetBoard::OnContactBegin(const Contact& contact) {
  auto* mesh = Object().GetComponent<MeshDestruction>();
  // Without a contact point there is no place to cave in, so such a contact isn't counted in hits
  // either.
  if (!mesh || contact.points.empty()) return;
  ++hits;
  // Only the first point is used: a crate landing flat makes one dent, not one for each corner.
  mesh->DeleteTriangles(contact.points.front().point, radius, 0, 0);
}

void BuildSandbox(Engine& engine) {
  PhysicsWorld::Install(engine);
  RenderSettings& rs = RenderSettings::Current();
  rs.ambientLight = SandboxTools{}.dayAmbient;
  auto day = Material::Create(ShaderKind::Sky, "SandboxDay");
  day->SetFloat("_CubemapTransition", 0);
  day->SetColor("_DayTopColor", content::palette::kSkyTop);
  day->SetColor("_DayHorizonColor", content::palette::kSkyHorizon);
  auto night = Material::Create(ShaderKind::Sky, "SandboxNight");
  night->SetFloat("_CubemapTransition", 1);
  rs.skybox = day;
  SceneObject& sun = engine.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, 40, 0});
  Light& light = sun.AddComponent<Light>();
  light.intensity = 1.0f;
  light.shadows = LightShadows::Soft;
  rs.sun = light;
  sun.AddConfigured<SkyboxControl>([&](SkyboxControl& s) {
    s.daySkyboxMaterial = day;
    s.nightSkyboxMaterial = night;
  });

  BuildGround(engine);
  BuildYardLamps(engine, SandboxTools{});

  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  BuildTargets(engine);
  BuildDummyPoolAndCourse(engine, canvas);

  SceneObject& templates = engine.CreateObject("Templates");
  templates.SetActive(false);
  // The gun's missile: a weapon for the dummy, a missile for the buildings.
  SceneObject& missile = engine.CreateObject("GunMissile", &templates);
  missile.SetTag("EWeapon");
  missile.AddComponent<MeshFilter>(content::PlainBox("GunMissile", {0.3f, 0.3f, 0.9f}));
  missile.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeGlow("GunMissile", {1, 0.6f, 0.2f, 1})});
  missile.AddConfigured<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
  missile.AddComponent<SphereCollider>().SetRadius(0.25f);
  SceneObject& impact = engine.CreateObject("Impact", &missile);
  impact.AddConfigured<ParticleSystem>([](ParticleSystem& ps) { content::ConfigureImpactDust(ps); });
  impact.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::ExplosionClip();
    s.volume = 0.6f;
    s.playOnEnable = true;
  });
  impact.SetActive(false);
  missile.AddConfigured<Destroyer>([&](Destroyer& d) {
    d.attackInfo.damage = 20;
    d.attackInfo.damageRadius = 1.5f;
    d.dustParticles = impact;
  });
  // The thrower's ball: it runs the checkpoint course, splashes in the pool and thuds on the
  // ground.
  SceneObject& ball = engine.CreateObject("Ball", &templates);
  ball.SetTag("Player");
  ball.AddComponent<MeshFilter>(content::PlainBall("Ball", 0.35f));
  ball.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeLit("Ball", {0.2f, 0.4f, 0.95f, 1})});
  ball.AddComponent<SphereCollider>().SetRadius(0.35f);
  ball.AddComponent<RigidBody>();
  SceneObject& splash = engine.CreateObject("Splash", &ball);
  splash.AddConfigured<ParticleSystem>([](ParticleSystem& ps) { content::ConfigureBreakDust(ps); });
  splash.SetActive(false);
  SceneObject& feel = engine.CreateObject("Feel", &ball);
  feel.AddConfigured<SphereCollider>([](SphereCollider& s) {
    s.SetRadius(0.45f);
    s.SetTrigger(true);
  });
  feel.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::FireClip();
    s.volume = 0.3f;
  });
  feel.AddConfigured<waterEffect>([&](waterEffect& w) { w.waterSplash = splash; });
  feel.AddComponent<PlayFootSound>();

  // The free-look camera carries the thrower and the fracture ball launcher.
  SceneObject& cameraObject = engine.CreateObject("MainCamera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddConfigured<Camera>([](Camera& c) {
    c.fieldOfView = 60;
    c.farClipPlane = 600;
  });
  cameraObject.AddComponent<SandboxCamera>();
  // The thrower's power on a dark plate, readable over the bright sky.
  SceneObject& power = engine.CreateObject("ThrowPower", &canvas);
  power.AddComponent<RectTransform>().Place({0.5f, 0}, {320, 60}, {0, 120});
  Image& plate = power.AddComponent<Image>();
  plate.color = {0.08f, 0.1f, 0.15f, 0.7f};
  plate.raycastTarget = false;
  power.SetActive(false);
  SceneObject& powerLabel = engine.CreateObject("Label", &power);
  powerLabel.AddComponent<RectTransform>().Stretch();
  Text& powerText = powerLabel.AddComponent<Text>();
  powerText.fontSize = 30;
  powerText.alignment = TextAlign::MiddleCenter;
  powerText.raycastTarget = false;
  cameraObject.AddConfigured<ThrowBall>([&](ThrowBall& t) {
    t.ball = ball;
    t.forceMultiplier = 900;
    t.text = powerText;
  });

  SceneObject& gun = engine.CreateObject("Gun", &cameraObject);
  gun.GetTransform().SetLocalPosition({1.5f, -1.2f, 1});
  gun.AddConfigured<FireGun>([&](FireGun& f) {
    f.launcher = gun;
    f.missileAttack = missile;
    f.velocity = 200;
  });
  SceneObject& laser = engine.CreateObject("Laser", &cameraObject);
  laser.GetTransform().SetLocalPosition({-1.5f, -1.2f, 1});
  SceneObject& barrel = engine.CreateObject("BarrelEnd", &laser);
  barrel.GetTransform().SetLocalPosition({0, 0, 0.5f});
  laser.AddConfigured<FireGunAlt>([&](FireGunAlt& f) {
    f.barrelEnd = barrel;
    f.force = 600;
    f.hitRadius = 0.3f;
  });

  const SandboxFractureTools fractureTools = AddSandboxFractureYard(engine, templates, cameraObject);

  // The panel: tools at the bottom left (three in the bottom row, the slicing plane and the
  // fracture ball above), the world's switches at the top right, so the two groups never meet,
  // in portrait either.
  SceneObject& toolsObject = engine.CreateObject("Tools");
  SandboxTools& tools = toolsObject.AddConfigured<SandboxTools>([&](SandboxTools& t) {
    t.gun = gun;
    t.laser = laser;
    t.thrower = cameraObject;
    t.slicePlane = fractureTools.slicePlane;
    t.launcher = fractureTools.launcher;
    t.sun = sun;
    t.powerText = powerText;
    t.powerPlate = power;
  });
  SceneObject& panel = engine.CreateObject("ToolPanel", &canvas);
  panel.AddComponent<RectTransform>().Stretch();
  const char* names[SandboxTools::kToolCount] = {"Gun", "Laser", "Ball", "Slice", "Projectile"};
  const char* ops[SandboxTools::kToolCount] = {"SelectGun", "SelectLaser", "SelectBall", "SelectSlice",
                                               "SelectProjectile"};
  const Vec2 places[SandboxTools::kToolCount] = {{95, -55}, {260, -55}, {425, -55}, {95, -135}, {260, -135}};
  for (int i = 0; i < SandboxTools::kToolCount; ++i) {
    SceneObject& b = ToolButton(engine, panel, names[i], {0, 1}, places[i], toolsObject, ops[i]);
    SceneObject& mark = engine.CreateObject("Selected", &b);
    mark.AddComponent<RectTransform>().Place({0.5f, 0}, {150, 8}, {0, 4});
    mark.AddComponent<Image>().color = {1, 0.75f, 0.2f, 1};
    tools.highlights[i] = mark;
  }
  SceneObject& slow = ToolButton(engine, panel, "Slow", {1, 0}, {-425, 55}, toolsObject, "ToggleSlowMotion");
  SceneObject& slowMark = engine.CreateObject("On", &slow);
  slowMark.AddComponent<RectTransform>().Place({0.5f, 0}, {150, 8}, {0, 4});
  slowMark.AddComponent<Image>().color = {0.4f, 0.8f, 1, 1};
  slowMark.SetActive(false);
  tools.slowMark = slowMark;
  // The slicing plane's own buttons, beside its tool while it is live.
  SceneObject& sliceControls = engine.CreateObject("SliceControls", &panel);
  sliceControls.AddComponent<RectTransform>().Stretch();
  ToolButton(engine, sliceControls, "Cut", {0, 1}, {95, -215}, toolsObject, "Cut");
  ToolButton(engine, sliceControls, "Turn", {0, 1}, {260, -215}, toolsObject, "TurnPlane");
  sliceControls.SetActive(false);
  tools.sliceControls = sliceControls;

  // The player's own models: a row of plinths, the message line, the list and the slider.
  AddSandboxImports(engine, canvas, panel);

  // The controls, shown and hidden by a button or the H key.
  SceneObject& help = engine.CreateObject("Controls", &canvas);
  AcrossTheMiddle(help.AddComponent<RectTransform>(), 330, 0);
  help.AddComponent<Image>().color = {0.08f, 0.1f, 0.15f, 0.8f};
  Text& helpText = Label(engine, help,
                         "Drag: look around (on the dark strip: turn the green block)\n"
                         "Two fingers / middle button / WASD: pan   Pinch / wheel: zoom\n"
                         "Gun: tap to fire   Laser: hold to push\n"
                         "Ball: tap to throw, wheel sets the power\n"
                         "Slice: tap to place the plane, Cut to cut, Turn or Q/E to tilt, Shift cuts\n"
                         "Projectile: tap to fire a ball that breaks landmarks (Space fires ahead)\n"
                         "H: show or hide this help",
                         22, {1, 1, 1, 0.95f});
  helpText.alignment = TextAlign::MiddleLeft;
  helpText.Object().GetComponent<RectTransform>()->sizeDelta = {-48, -24};  // a margin inside the panel
  help.SetActive(false);
  SceneObject& helpSwitch = ToolButton(engine, panel, "Help", {1, 0}, {-95, 135}, toolsObject, "Toggle", "ToggleText");
  (void)helpSwitch;
  toolsObject.AddConfigured<ToggleText>([&](ToggleText& t) { t.textObject = help; });

  // A strip that turns the extended block (which spins slowly by itself) when dragged.
  SceneObject& turn = engine.CreateObject("TurnStrip", &panel);
  turn.AddComponent<RectTransform>().Place({0, 1}, {420, 70}, {230, -295});
  turn.AddComponent<Image>().color = {0.1f, 0.12f, 0.18f, 0.55f};
  Label(engine, turn, "drag here: turn the green block", 24, {1, 1, 1, 0.9f});
  turn.AddConfigured<TouchDrag>([&](TouchDrag& d) {
    d.Target = *engine.Find("ExtendedBlock");
    d.Speed = 2;
  });
  ToolButton(engine, panel, "Night", {1, 0}, {-260, 55}, toolsObject, "Night");
  ToolButton(engine, panel, "Reset", {1, 0}, {-95, 55}, toolsObject, "Reset");
  ToolButton(engine, panel, "Day", {1, 0}, {-260, 135}, toolsObject, "Day");
  ToolButton(engine, panel, "Menu", {1, 0}, {-425, 135}, toolsObject, "Menu");

  // The opening title: it takes no taps and the panel is there from the first frame, so play
  // starts at once; a fade takes the title away.
  SceneObject& title = engine.CreateObject("Opening", &canvas);
  AcrossTheMiddle(title.AddComponent<RectTransform>(), 140, -200);
  Label(engine, title, "Sandbox: shoot, throw and break anything", 44, {1, 1, 1, 1});
  SceneObject& fade = engine.CreateObject("Fade", &canvas);
  AcrossTheMiddle(fade.AddComponent<RectTransform>(), 140, -200);
  Image& fadeImage = fade.AddComponent<Image>();
  fadeImage.color = {0, 0, 0, 0.35f};
  fadeImage.raycastTarget = false;
  fade.SetActive(false);
  engine.CreateObject("CutScene").AddConfigured<DisableCutScene>([&](DisableCutScene& d) {
    d.cutScene = title;
    d.fadeImage = fade;
  });
}

void RegisterSandboxScene(SceneManager& scenes) { scenes.Register(kSandboxScene, BuildSandbox); }

void RegisterSandboxTypes() {
  Reflection::Register<SandboxTools>("SandboxTools")
      .Field("tool", &SandboxTools::tool, FieldRange{0, SandboxTools::kToolCount - 1})
      .Field("holdLaser", &SandboxTools::holdLaser)
      .Field("slicePlane", &SandboxTools::slicePlane)
      .Field("launcher", &SandboxTools::launcher)
      .Value("slowMotion", [](const SandboxTools& t) { return Json(t.SlowMotionOn()); })
      .Op("SelectGun", &SandboxTools::SelectGun)
      .Op("SelectLaser", &SandboxTools::SelectLaser)
      .Op("SelectBall", &SandboxTools::SelectBall)
      .Op("SelectSlice", &SandboxTools::SelectSlice)
      .Op("SelectProjectile", &SandboxTools::SelectProjectile)
      .Op("Cut", &SandboxTools::Cut)
      .Op("TurnPlane", &SandboxTools::TurnPlane)
      .Op("ToggleSlowMotion", &SandboxTools::ToggleSlowMotion)
      .Op("Night", &SandboxTools::Night)
      .Op("Day", &SandboxTools::Day)
      .Op("Reset", &SandboxTools::Reset)
      .Op("Menu", &SandboxTools::Menu);
  RegisterSandboxImportTypes();
  Reflection::Register<SandboxTargetBoard>("SandboxTargetBoard")
      .Field("radius", &SandboxTargetBoard::radius)
      .Field("hits", &SandboxTargetBoard::hits);
  Reflection::Register<SandboxCamera>("SandboxCamera")
      .Field("focus", &SandboxCamera::focus)
      .Field("yaw", &SandboxCamera::yaw)
      .Field("pitch", &SandboxCamera::pitch)
      .Field("distance", &SandboxCamera::distance)
      .Field("wheelZooms", &SandboxCamera::wheelZooms);
}

}  // namespace rubble
