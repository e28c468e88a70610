// A full frame of the toon city at level 10 (physics, game components, render submission on the
// null backend) while the tornado holds at least 500 caught bodies: launched through the attack
// bar and the natural-attacks launcher amid the biggest buildings, holding every piece of the level.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "city_harness.h"
#include "game/attacks/natural_attacks.h"
#include "game/attacks/tornado_physics.h"
#include "game/core/attack_type.h"
#include "game/destruction/destruction.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "goal.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"

namespace rubble {
namespace {

constexpr std::size_t kCaughtGoal = 500;

struct TornadoCity : bench::CityHarness {
  TornadoPhysics* tornado = nullptr;

  TornadoCity() : CityHarness([](Engine& e) { BuildCity(e, ToonStyle()); }) {
    engine.FindFirst<AttackType>()->SelectAttackType(6);
    engine.Tick(bench::kFrameSeconds);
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
};

void BM_CityTornadoFrame(benchmark::State& state) {
  TornadoCity city;
  std::vector<double> ms;
  std::size_t fewest = city.tornado->rigidBodies.size();
  for (auto _ : state) {
    ms.push_back(city.FrameMs());
    fewest = std::min(fewest, city.tornado->rigidBodies.size());
  }
  bench::FrameGoals("city.tornado_frame", ms);
  state.counters["caught_min"] = static_cast<double>(fewest);
  state.counters["caught_end"] = static_cast<double>(city.tornado->rigidBodies.size());
  state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
  if (fewest < kCaughtGoal) state.SkipWithError("the tornado held fewer than 500 bodies");
}
BENCHMARK(BM_CityTornadoFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
