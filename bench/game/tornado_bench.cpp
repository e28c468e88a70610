// A full frame of the toon city at level 10 (physics, game components, render submission on the
// null backend) while the tornado holds at least 500 caught bodies: launched through the attack
// bar and the natural-attacks launcher amid the biggest buildings, holding every piece of the level.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/attacks/natural_attacks.h"
#include "game/attacks/register.h"
#include "game/attacks/tornado_physics.h"
#include "platform/physics/rigid_body.h"
#include "game/core/attack_type.h"
#include "game/core/player_store.h"
#include "game/core/register.h"
#include "game/core/spawn_buildings.h"
#include "game/destruction/destruction.h"
#include "goal.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_store.h"
#include "game/scenes/toon/toon_env.h"

namespace rubble {
namespace {

constexpr std::size_t kCaughtGoal = 500;

struct TornadoCity {
  SettingsStore store;
  Engine engine;
  TornadoPhysics* tornado = nullptr;

  TornadoCity() {
    Log::SetConsoleEcho(false);
    Random::InitState(10);
    RendererOptions o;
    o.backend = RenderBackendKind::Null;
    engine.AddSystem(Renderer::Create(o));
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    RegisterCoreTypes();
    RegisterAttacksTypes();
    PlayerStore::SetCurrentLevelNumber(10);
    BuildToonEnv(engine);
    engine.RunFrames(30);
    if (auto* s = engine.FindFirst<SpawnBuildings>()) s->totallBuildings = 1e9f;  // never win (it stops the world)

    engine.FindFirst<AttackType>()->SelectAttackType(6);
    engine.Tick(1.0 / 60.0);
    auto* launcher = engine.FindFirst<NaturalAttacks>();
    launcher->SelectAttack(NaturalAttacks::kTornado);
    tornado = launcher->attacks[NaturalAttacks::kTornado].Get()->GetComponent<TornadoPhysics>();
    tornado->lifeTime = 1e6f;  // hold on to what it caught for the whole run

    // Set down amid the level's buildings: the middle of the four with the most pieces.
    std::vector<Destruction*> buildings = engine.FindAll<Destruction>();
    std::sort(buildings.begin(), buildings.end(),
              [](const Destruction* a, const Destruction* b) { return a->rigids.size() > b->rigids.size(); });
    Vec3 middle;
    const std::size_t n = std::min<std::size_t>(4, buildings.size());
    for (std::size_t i = 0; i < n; ++i) middle += buildings[i]->GetTransform().Position() / static_cast<float>(n);
    RaycastHit hit;
    hit.point = middle;
    launcher->LaunchAttack(hit);
    engine.RunSeconds(2.0);
    // What the volume reports on its own depends on where the pieces fall; the load under test is
    // the tornado holding every piece of the level, so the rest are handed to it as entering.
    for (Destruction* d : buildings)
      for (const Handle<RigidBody>& h : d->rigids)
        if (RigidBody* rb = h.Get())
          if (auto* c = rb->Object().GetComponent<Collider>()) tornado->OnTriggerEnter(*c);
    engine.RunSeconds(1.0);
  }
  double FrameMs() {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(1.0 / 60.0);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_CityTornadoFrame(benchmark::State& state) {
  TornadoCity city;
  std::vector<double> ms;
  std::size_t fewest = city.tornado->rigidBodies.size();
  for (auto _ : state) {
    ms.push_back(city.FrameMs());
    fewest = std::min(fewest, city.tornado->rigidBodies.size());
  }
  bench::Goal("city.tornado_frame_ms", Median(ms), "ms");
  state.counters["caught_min"] = static_cast<double>(fewest);
  state.counters["caught_end"] = static_cast<double>(city.tornado->rigidBodies.size());
  state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
  if (fewest < kCaughtGoal) state.SkipWithError("the tornado held fewer than 500 bodies");
}
BENCHMARK(BM_CityTornadoFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
