// A full frame of each city at level 10, its largest (physics, game components, render submission
// on the null backend, the mini map's camera included): all buildings standing, then during
// bursts of 10 of the heaviest meteors (each hit breaks a building, whose pieces then fall as
// free bodies). The toon city reports as "city", the others under their own names.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/attacks/missile_launcher.h"
#include "game/attacks/register.h"
#include "game/core/attack_type.h"
#include "game/core/player_store.h"
#include "game/core/register.h"
#include "game/core/spawn_buildings.h"
#include "game/destruction/destruction.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "game/scenes/city/missile_attack.h"
#include "goal.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

struct City {
  SettingsStore store;
  Engine engine;
  explicit City(const CityStyle& style) {
    Log::SetConsoleEcho(false);
    Random::InitState(10);
    RendererOptions o;
    o.backend = RenderBackendKind::Null;
    engine.AddSystem(Renderer::Create(o));
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    RegisterCoreTypes();
    RegisterAttacksTypes();
    PlayerStore::SetCurrentLevelNumber(10);
    BuildCity(engine, style);
    engine.RunFrames(30);
    // Never win inside the benchmark: the win stops the world.
    if (auto* s = engine.FindFirst<SpawnBuildings>()) s->totallBuildings = 1e9f;
    // Later levels have sturdier buildings; every burst hit should still bring one down, so
    // each city's burst measures the same thing: buildings falling apart.
    for (Destruction* d : engine.FindAll<Destruction>()) d->Health = 1;
  }
  double FrameMs() {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(1.0 / 60.0);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  void Burst() {
    if (AttackType::selectedAttackType != kMeteorAttack) engine.FindFirst<AttackType>()->SelectAttackType(kMeteorAttack);
    engine.Tick(1.0 / 60.0);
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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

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
  bench::Goal(GoalName(state, "frame_ms"), Median(ms), "ms");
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
  bench::Goal(GoalName(state, "burst_frame_ms"), Median(ms), "ms");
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

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
