// Whole frames of the toon city at level 10 through this machine's OpenGL (offscreen; Mesa's
// software GL on a machine without a GPU): game update, physics, render and the GPU's work, with
// the sun's shadows on. One figure per quality level and output size, and the figures at the
// level the game picks by itself at that size on this machine (the same stepping rule the game
// runs in a window).
#include <string>
#include <vector>

#include "city_harness.h"
#include "game/core/graphics_quality.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "goal.h"

namespace rubble {
namespace {

struct GlCity : bench::CityHarness {
  GlCity(int w, int h)
      : CityHarness([](Engine& e) { BuildCity(e, ToonStyle()); }, {.backend = RenderBackendKind::Offscreen, .width = w, .height = h},
                    kSettleFrames) {}
  // Two seconds: long enough for the still objects to be merged, which a level does once while
  // its opening flight plays.
  static constexpr int kSettleFrames = 120;
  double MedianFrameMs(RenderQuality q, int frames) {
    renderer->SetQuality(q);
    engine.RunFrames(3);  // new targets and shadow map out of the way
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) ms.push_back(bench::MillisecondsOf([&] {
      engine.Tick(bench::kFrameSeconds);
      renderer->Finish();
    }));
    return bench::Median(ms);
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
  // The screen's own figures: a frame in which the mini map is not redrawn.
  for (int i = 0; i < 3 && city.renderer->LastFrameStats().cameraTargets > 0; ++i) city.engine.Tick(bench::kFrameSeconds);
  const FrameStats& st = city.renderer->LastFrameStats();
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["shadow_draw_calls"] = st.shadowDrawCalls;
  state.counters["triangles"] = static_cast<double>(st.triangles);
  state.counters["objects"] = st.objectsDrawn;
  for (RenderQuality q : kLevels) {
    const std::string name = "render.frame_" + size + "_" + std::string(QualityName(q)) + "_ms";
    bench::Goal(name, at[static_cast<int>(q)], "ms");
    state.counters[std::string(QualityName(q))] = at[static_cast<int>(q)];
  }
  // The level the game settles on in a window of this size, from high down while a frame is too slow.
  RenderQuality chosen = RenderQuality::High;
  for (RenderQuality next; (next = NextQualityForFrameTime(chosen, at[static_cast<int>(chosen)])) != chosen;) chosen = next;
  bench::Goal(size == "720p" ? std::string("render.default_quality") : "render.default_quality_" + size,
              static_cast<double>(chosen), "level");
  bench::Goal("render.frame_" + size + "_ms", at[static_cast<int>(chosen)], "ms");
}

void BM_CityFrameGl720p(benchmark::State& state) { Measure(state, 1280, 720, "720p"); }
void BM_CityFrameGl1080p(benchmark::State& state) { Measure(state, 1920, 1080, "1080p"); }
BENCHMARK(BM_CityFrameGl720p)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFrameGl1080p)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
