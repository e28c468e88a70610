// Whole frames of the toon city at level 10 through this machine's OpenGL (offscreen; Mesa's
// software GL on a machine without a GPU): game update, physics, render and the GPU's work, with
// the sun's shadows on. One figure per quality level and output size, and the figures at the
// level the game picks by itself on this machine (the same stepping rule the game runs).
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/attacks/register.h"
#include "game/core/graphics_quality.h"
#include "game/core/player_store.h"
#include "game/core/register.h"
#include "game/core/spawn_buildings.h"
#include "game/scenes/toon/toon_env.h"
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

struct GlCity {
  SettingsStore store;
  Engine engine;
  Renderer* renderer = nullptr;

  GlCity(int w, int h) {
    Log::SetConsoleEcho(false);
    Random::InitState(10);
    renderer = &engine.AddSystem(Renderer::Create({.backend = RenderBackendKind::Offscreen, .width = w, .height = h}));
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    RegisterCoreTypes();
    RegisterAttacksTypes();
    PlayerStore::SetCurrentLevelNumber(10);
    BuildToonEnv(engine);
    engine.RunFrames(10);
    if (auto* s = engine.FindFirst<SpawnBuildings>()) s->totallBuildings = 1e9f;
  }
  double MedianFrameMs(RenderQuality q, int frames) {
    renderer->SetQuality(q);
    engine.RunFrames(3);  // new targets and shadow map out of the way
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.Tick(1.0 / 60.0);
      renderer->Finish();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
};

constexpr RenderQuality kLevels[] = {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High};

void Measure(benchmark::State& state, int w, int h, const std::string& size) {
  GlCity city(w, h);
  if (city.renderer->IsNull()) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  double at[3] = {0, 0, 0};
  for (auto _ : state)
    for (RenderQuality q : kLevels) at[static_cast<int>(q)] = city.MedianFrameMs(q, 60);
  for (RenderQuality q : kLevels) {
    const std::string name = "render.frame_" + size + "_" + std::string(QualityName(q)) + "_ms";
    bench::Goal(name, at[static_cast<int>(q)], "ms");
    state.counters[std::string(QualityName(q))] = at[static_cast<int>(q)];
  }
  // The level the game settles on at 720p, from high down while a frame is too slow.
  static RenderQuality chosen = RenderQuality::High;
  if (size == "720p") {
    chosen = RenderQuality::High;
    for (RenderQuality next; (next = NextQualityForFrameTime(chosen, at[static_cast<int>(chosen)])) != chosen;) chosen = next;
    bench::Goal("render.default_quality", static_cast<double>(chosen), "level");
  }
  bench::Goal("render.frame_" + size + "_ms", at[static_cast<int>(chosen)], "ms");
}

void BM_CityFrameGl720p(benchmark::State& state) { Measure(state, 1280, 720, "720p"); }
void BM_CityFrameGl1080p(benchmark::State& state) { Measure(state, 1920, 1080, "1080p"); }
BENCHMARK(BM_CityFrameGl720p)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFrameGl1080p)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
