// Frames of the toon city at level 10 with broken masonry about: bursts of missile hits knock
// pieces out (each breaks into chunks with dust), holes let the pieces above them go, and the
// let-go pieces crumble where they land. On the null renderer (game, physics, debris, render
// submission) as `city.debris_frame_ms`, and at the quality the game picks at 720p through this
// machine's OpenGL as `render.frame_debris_720p_ms`, beside the same run's frame without debris
// in sight. Also the load cost of the chunk sets (fractured once per piece mesh).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "city_harness.h"
#include "game/attacks/missile_launcher.h"
#include "game/core/attack_type.h"
#include "game/core/graphics_quality.h"
#include "game/destruction/destruction.h"
#include "game/fracture/debris_chunks.h"
#include "game/fracture/debris_pool.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "game/scenes/city/missile_attack.h"
#include "goal.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace rubble {
namespace {

struct DebrisCity : bench::CityHarness {
  explicit DebrisCity(const RendererOptions& render = {.backend = RenderBackendKind::Null}, int settle = 30)
      : CityHarness([](Engine& e) { BuildCity(e, ToonStyle()); }, render, settle) {
    // Sturdy enough that a burst makes holes rather than breaks: the debris is what is measured.
    for (Destruction* d : engine.FindAll<Destruction>()) d->Health = 1e6f;
  }
  // Eight meteors at the lower floors of eight buildings: each knocks pieces out, and the
  // pieces above the holes come loose and crumble as they land.
  void Burst(int round) {
    if (AttackType::selectedAttackType != kMeteorAttack) engine.FindFirst<AttackType>()->SelectAttackType(kMeteorAttack);
    engine.Tick(bench::kFrameSeconds);
    MissileLauncher* l = FindCityLauncher();
    if (l->SelectedMissile != 6) l->SelectMissile(6);  // the lighter meteor: wide holes
    const std::vector<Destruction*> all = engine.FindAll<Destruction>();
    for (int i = 0; i < 8 && !all.empty(); ++i) {
      Destruction* d = all[static_cast<std::size_t>(i + round) % all.size()];
      l->canFire = true;
      l->FireBullet(d->GetTransform().Position() + Vec3{0, 3.0f + 3.5f * static_cast<float>(round % 3), 0});
    }
  }
};

void BM_CityDebrisFrame(benchmark::State& state) {
  const double before = DebrisChunks::PrepareMilliseconds();
  DebrisCity city;
  const double loadMs = DebrisChunks::PrepareMilliseconds() - before;
  DebrisPool* pool = DebrisPool::instance.Get();
  std::vector<double> ms;
  int frame = 0, round = 0, peak = 0;
  for (auto _ : state) {
    if (frame % 90 == 0) city.Burst(round++);  // a new burst every 1.5 s, the last one's debris still about
    ms.push_back(city.FrameMs());
    if (pool) peak = std::max(peak, pool->ActiveCount());
    ++frame;
  }
  bench::Goal("city.debris_frame_ms", bench::Median(ms), "ms");
  state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["peak_chunks"] = peak;
  state.counters["pool"] = pool ? pool->Capacity() : 0;
  state.counters["bursts"] = pool ? pool->bursts : 0;
  state.counters["crumbled"] = pool ? pool->crumbled : 0;
  // Fractured once per piece mesh of the kit, at load (cached across later loads).
  state.counters["chunk_sets_load_ms"] = loadMs;
}
BENCHMARK(BM_CityDebrisFrame)->Iterations(540)->Unit(benchmark::kMillisecond);

// The same bursts through OpenGL at 720p, at the quality the game settles on at that size. The
// bursts' frames are measured twice, in two fresh cities: with the debris pool, and with it
// switched off (holes, let-go pieces and the building's own effects only), which isolates what
// the chunks and their dust cost.
struct GlDebrisRun {
  double plain = 0, bursts = 0;
  int plainCalls = 0, burstCalls = 0, chunks = 0;
  RenderQuality quality = RenderQuality::High;
};

GlDebrisRun RunGl(bool chunks, std::optional<RenderQuality> quality) {
  DebrisCity city({.backend = RenderBackendKind::Offscreen, .width = 1280, .height = 720}, 120);
  GlDebrisRun run;
  if (city.renderer->IsNull()) return run;
  if (DebrisPool* pool = DebrisPool::instance.Get(); pool && !chunks) pool->SetEnabled(false);
  auto median = [&](int frames, bool bursts) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
      if (bursts && i % 90 == 0) city.Burst(i / 90);
      ms.push_back(bench::MillisecondsOf([&] {
        city.engine.Tick(bench::kFrameSeconds);
        city.renderer->Finish();
      }));
    }
    return bench::Median(ms);
  };
  // The level the game picks by itself, from the frames without debris, as the render bench does.
  run.quality = quality.value_or(RenderQuality::High);
  for (;;) {
    city.renderer->SetQuality(run.quality);
    city.engine.RunFrames(3);
    run.plain = median(60, false);
    run.plainCalls = city.renderer->LastFrameStats().drawCalls;
    if (quality) break;
    const RenderQuality next = NextQualityForFrameTime(run.quality, run.plain);
    if (next == run.quality) break;
    run.quality = next;
  }
  // The camera starts over the level's buildings, which the bursts hit: the chunks are on screen.
  run.bursts = median(270, true);
  run.burstCalls = city.renderer->LastFrameStats().drawCalls;
  if (DebrisPool* pool = DebrisPool::instance.Get()) run.chunks = pool->ActiveCount();
  return run;
}

void BM_CityDebrisFrameGl720p(benchmark::State& state) {
  GlDebrisRun with, without;
  for (auto _ : state) {
    with = RunGl(true, std::nullopt);
    without = RunGl(false, with.quality);
  }
  if (with.plain == 0) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  bench::Goal("render.frame_debris_720p_ms", with.bursts, "ms");
  // The floors, measured in this run: the standing city, and the same bursts without chunks.
  state.counters["plain_ms"] = with.plain;
  state.counters["bursts_without_chunks_ms"] = without.bursts;
  state.counters["chunks_cost_ms"] = with.bursts - without.bursts;
  state.counters["ratio_to_plain"] = with.bursts / with.plain;
  state.counters["draw_calls"] = with.burstCalls;
  state.counters["draw_calls_without_chunks"] = without.burstCalls;
  state.counters["plain_draw_calls"] = with.plainCalls;
  state.counters["quality"] = static_cast<double>(with.quality);
  state.counters["chunks_at_end"] = with.chunks;
}
BENCHMARK(BM_CityDebrisFrameGl720p)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
