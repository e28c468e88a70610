// A full frame of each city at level 10, its largest (physics, game components, render submission
// on the null backend, the mini map's camera included): all buildings standing, then during
// bursts of 10 of the heaviest meteors (each hit breaks a building, whose pieces then fall as
// free bodies). The toon city reports as "city", the others under their own names.
#include <algorithm>
#include <string>
#include <vector>

#include "city_harness.h"
#include "game/attacks/missile_launcher.h"
#include "game/core/attack_type.h"
#include "game/destruction/destruction.h"
#include "game/fracture/fracture.h"
#include "game/fracture/fragment_batch.h"
#include "game/scenes/setup/landmark_setup.h"
#include "game/fracture/register.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "game/scenes/city/missile_attack.h"
#include "goal.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {
namespace {

struct City : bench::CityHarness {
  explicit City(const CityStyle& style) : CityHarness([&](Engine& e) { BuildCity(e, style); }) {
    // Later levels have sturdier buildings; every burst hit should still bring one down, so
    // each city's burst measures the same thing: buildings falling apart.
    for (Destruction* d : engine.FindAll<Destruction>()) d->Health = 1;
  }
  void Burst() {
    if (AttackType::selectedAttackType != kMeteorAttack) engine.FindFirst<AttackType>()->SelectAttackType(kMeteorAttack);
    engine.Tick(bench::kFrameSeconds);
    MissileLauncher* l = FindCityLauncher();
    if (l->SelectedMissile != 7) l->SelectMissile(7);  // the heaviest meteor: every hit breaks a building
    int i = 0;
    for (Destruction* d : engine.FindAll<Destruction>()) {
      if (i == 10) break;
      if (d->isDestroyed) continue;
      l->canFire = true;
      l->FireBullet(d->GetTransform().Position() + Vec3{0, 8, 0});
      ++i;
    }
  }
};

const CityStyle& StyleOf(const benchmark::State& state) {
  switch (state.range(0)) {
    case 1: return RobotStyle();
    case 2: return RealStyle();
    default: return ToonStyle();
  }
}
std::string GoalName(const benchmark::State& state, const char* what) {
  static const char* kPrefix[] = {"city", "robot", "real"};
  return std::string(kPrefix[state.range(0)]) + "." + what;
}

void BM_CityFrameStanding(benchmark::State& state) {
  City city(StyleOf(state));
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(city.FrameMs());
  bench::FrameGoals(GoalName(state, "frame"), ms);
}
BENCHMARK(BM_CityFrameStanding)->Arg(0)->Arg(1)->Arg(2)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_CityFrameBurst(benchmark::State& state) {
  City city(StyleOf(state));
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    if (frame % 120 == 0) city.Burst();  // a new burst every 2 s while the last one settles
    ms.push_back(city.FrameMs());
    ++frame;
  }
  bench::FrameGoals(GoalName(state, "burst_frame"), ms);
  int broken = 0, hit = 0;
  for (Destruction* d : city.engine.FindAll<Destruction>()) {
    broken += d->isDestroyed ? 1 : 0;
    hit += d->Health < 100 ? 1 : 0;
  }
  state.counters["broken"] = broken;
  state.counters["hit"] = hit;
  state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}
BENCHMARK(BM_CityFrameBurst)->Arg(0)->Arg(1)->Arg(2)->Iterations(360)->Unit(benchmark::kMillisecond);

// Ten landmarks at the edge of the city broken into 50 pieces each (500 fragments), left to come
// to rest on a ground slab. Returns the fragment roots.
std::vector<SceneObject*> RestingFragments(Engine& engine, Vec3 around, int frames) {
  SceneObject& ground = engine.CreateObject("FragmentGround");
  ground.GetTransform().SetPosition(around + Vec3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>().SetSize({160, 1, 160});
  SceneObject& holder = engine.CreateObject("RestingSets");
  std::vector<LandmarkSpot> spots;
  for (int i = 0; i < 10; ++i) {
    spots.push_back({static_cast<content::LandmarkKind>(i % 4),
                     around + Vec3(-50.0f + 25.0f * static_cast<float>(i % 5), 0, i < 5 ? -20.0f : 20.0f), 0});
  }
  LandmarkOptions options;
  options.fragmentCount = 50;
  std::vector<SceneObject*> landmarks = AddFractureLandmarks(engine, holder, spots, options);
  std::vector<SceneObject*> roots;
  for (SceneObject* l : landmarks) {
    Fracture* f = l->GetComponent<Fracture>();
    if (!f) continue;
    f->fractureOptions.asynchronous = false;
    f->CauseFracture();
    if (f->fragmentRoot) roots.push_back(f->fragmentRoot.Get());
  }
  engine.RunFrames(frames);
  for (SceneObject* r : roots) {
    if (auto* b = r->GetComponent<FragmentBatch>()) b->Refresh();
  }
  return roots;
}

int FragmentCount(const std::vector<SceneObject*>& roots) {
  int n = 0;
  for (SceneObject* r : roots) n += static_cast<int>(r->GetComponentsInChildren<RigidBody>().size());
  return n;
}

// A frame of level 10 while a landmark of about 10k triangles breaks one cut per frame into 50
// pieces, with 500 earlier fragments resting on the ground (and the fragments of the previous
// landmarks settled).
void BM_CityFractureFrame(benchmark::State& state) {
  City city(ToonStyle());
  RegisterFractureTypes();
  const std::vector<SceneObject*> resting = RestingFragments(city.engine, {0, 0, 200}, 600);
  SceneObject& holder = city.engine.CreateObject("Breaking");
  LandmarkOptions options;
  options.fragmentCount = 50;
  options.detail = 5;
  std::vector<double> ms, quiet, falling, settling;
  for (int f = 0; f < 60; ++f) quiet.push_back(city.FrameMs());
  int triangles = 0, landmarks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh landmark for each fracture; 60 frames per fracture: 49 cuts, the fragments, their fall.
    SceneObject* target = AddFractureLandmarks(city.engine, holder, {{content::LandmarkKind::GlassDome,
                                                                     {0, 0.3f, 260.0f + 30.0f * landmarks}, 0}},
                                               options)[0];
    triangles = static_cast<int>(target->GetComponent<MeshFilter>()->SharedMesh()->Data().TriangleCount());
    ++landmarks;
    // A landmark stands from the level's start: its first frames (components starting, its
    // collider's hull built at the first physics step) belong to the load, not to its fracture.
    city.engine.RunFrames(3);
    state.ResumeTiming();
    // The frames of the fracture: 49 cuts, the fragments' collision hulls a few at a time, then
    // the frame that makes the 50 fragment objects.
    target->GetComponent<Fracture>()->CauseFracture();
    for (int f = 0; f < 120 && target->ActiveSelf(); ++f) ms.push_back(city.FrameMs());
    state.PauseTiming();
    // The fragments fall and settle before the next landmark breaks: earlier fragments rest.
    for (int f = 0; f < 60; ++f) falling.push_back(city.FrameMs());
    for (int f = 0; f < 240; ++f) settling.push_back(city.FrameMs());
    state.ResumeTiming();
  }
  bench::FrameGoals("city.fracture_frame", ms);
  // The five seconds after: the fragments tumble, come to rest and are merged for drawing.
  std::vector<double> after = falling;
  after.insert(after.end(), settling.begin(), settling.end());
  bench::FrameGoals("city.fracture_after_frame", after);
  state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["landmark_triangles"] = triangles;
  state.counters["resting_only_ms"] = bench::Median(quiet);
  state.counters["falling_ms"] = bench::Median(falling);  // the second after: 50 new pieces tumbling
  state.counters["resting_fragments"] = FragmentCount(resting);
}
BENCHMARK(BM_CityFractureFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// 500 fragments on screen, at rest: drawn merged, not one call each.
void BM_FragmentDrawCalls(benchmark::State& state) {
  SettingsStore store;
  Engine engine;
  Log::SetConsoleEcho(false);
  Random::InitState(11);
  RendererOptions o;
  o.backend = RenderBackendKind::Null;
  Renderer& renderer = engine.AddSystem(Renderer::Create(o));
  PhysicsWorld::Install(engine);
  RegisterFractureTypes();
  const std::vector<SceneObject*> roots = RestingFragments(engine, {0, 0, 0}, 600);
  SceneObject& cam = engine.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 70, -90});
  cam.GetTransform().LookAt({0, 0, 0});
  cam.AddComponent<Camera>();
  renderer.SetOutputSize(1280, 720);
  for (auto _ : state) renderer.Submit();
  int merged = 0;
  for (SceneObject* r : roots) merged += r->GetComponent<FragmentBatch>()->MergedCount();
  state.counters["fragments"] = FragmentCount(roots);
  state.counters["merged"] = merged;
  state.counters["objects"] = renderer.LastFrameStats().objectsDrawn;
  bench::Goal("render.draw_calls_fragments", renderer.LastFrameStats().drawCalls, "calls");
}
BENCHMARK(BM_FragmentDrawCalls)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
