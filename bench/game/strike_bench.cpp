// A full frame of the toon city at level 10 (physics, game components, render submission on the
// null backend) while 10 aircraft, 5 spaceships and the dragon attack at once: every unit is
// launched at a standing building, and the figure is the median frame over the strike.
#include <algorithm>
#include <vector>

#include "city_harness.h"
#include "game/attacks/aircraft_launcher.h"
#include "game/attacks/dragon_attack.h"
#include "game/attacks/space_ship_launcher.h"
#include "game/destruction/destruction.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "goal.h"

namespace rubble {
namespace {

struct StrikeCity : bench::CityHarness {
  StrikeCity() : CityHarness([](Engine& e) { BuildCity(e, ToonStyle()); }) {}
  std::vector<Vec3> Targets() {
    std::vector<Vec3> out;
    for (Destruction* d : engine.FindAll<Destruction>())
      if (!d->isDestroyed) out.push_back(d->GetTransform().Position() + Vec3{0, 8, 0});
    return out;
  }
  // Switches the launchers on as the attack bar would, then sends the units.
  void Strike() {
    const std::vector<Vec3> targets = Targets();
    if (targets.empty()) return;
    for (SceneObject* o : {engine.FindByPath("CameraRig/AircraftLauncher"), engine.FindByPath("CameraRig/SpaceShipLauncher"),
                           engine.FindByPath("CameraRig/DragonAttack")})
      if (o) o->SetActive(true);
    engine.Tick(bench::kFrameSeconds);
    std::size_t t = 0;
    auto next = [&] { return targets[t++ % targets.size()]; };
    if (auto* a = engine.FindFirst<AircraftLauncher>()) {
      a->poolCount = 5;
      for (int type = 0; type < 2; ++type) {
        a->SelectAircraft(type);
        for (int i = 0; i < 5; ++i) a->LaunchAircraft(next());
      }
    }
    if (auto* s = engine.FindFirst<SpaceShipLauncher>()) {
      s->poolCount = 5;
      s->SelectSpaceShip(0);
      for (int i = 0; i < 5; ++i) s->LaunchSpaceShip(next());
    }
    if (auto* d = engine.FindFirst<DragonAttack>()) {
      d->SelectAircraft(0);
      d->LaunchAircraft(next());
    }
  }
};

void BM_CityStrikeFrame(benchmark::State& state) {
  StrikeCity city;
  city.Strike();
  std::vector<double> ms;
  for (auto _ : state) ms.push_back(city.FrameMs());
  bench::FrameGoals("city.strike_frame", ms);
  int hit = 0;
  for (Destruction* d : city.engine.FindAll<Destruction>()) hit += d->Health < 100 ? 1 : 0;
  state.counters["buildings_hit"] = hit;
  state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
}
// Eight seconds of frames: approach, rockets, bullets and the breath, and the first departures.
BENCHMARK(BM_CityStrikeFrame)->Iterations(480)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
