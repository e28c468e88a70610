// The toon city at level 10 at 720p on two software-GL threads (a small machine), beside its
// floor: each frame's triangles drawn again, right after the game's frame, by a program that
// does only what a lit, shadowed picture needs (floor_backend.h). The game's figure is the level it settles on by itself (the
// same stepping rule as in a window) and its whole frame: game update, physics, render and the
// GL's work. The floor is the GL's work alone.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "city_harness.h"
#include "floor_backend.h"
#include "game/core/graphics_quality.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "goal.h"
#include "stb/stb_image_write.h"

namespace rubble {
namespace {

constexpr int kWidth = 1280, kHeight = 720, kFrames = 60;
// Long enough for the still objects to be merged, which a level does once while its opening
// flight plays.
constexpr int kSettleFrames = 120;

void BuildToon(Engine& e) { BuildCity(e, ToonStyle()); }

// The game's renderer at 720p with the floor beside it; null (the benchmark skipped) without GL.
std::unique_ptr<Renderer> GameWithFloor(benchmark::State& state, std::shared_ptr<bench::FloorProbe>& probe) {
  std::string error;
  probe = std::make_shared<bench::FloorProbe>();
  auto backend = bench::CreateGameWithFloor(kWidth, kHeight, probe, error);
  if (!backend) {
    state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
    return nullptr;
  }
  return std::make_unique<Renderer>(std::move(backend));
}

void BM_FrameAgainstFloor720p2t(benchmark::State& state) {
  std::shared_ptr<bench::FloorProbe> probe;
  auto renderer = GameWithFloor(state, probe);
  if (!renderer) return;
  bench::CityHarness game(BuildToon, std::move(renderer), kSettleFrames);
  constexpr RenderQuality kLevels[] = {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High};
  std::vector<double> at[3], floorMs;
  std::vector<std::string> frameNotes[3];  // per frame: draw calls / shadow draw calls / camera targets
  for (auto _ : state) {
    for (RenderQuality q : kLevels) {
      game.renderer->SetQuality(q);
      game.engine.RunFrames(3);  // new targets and shadow map out of the way
      // The two take turns frame by frame, so that both see the same load on a shared machine.
      for (int i = 0; i < kFrames; ++i) {
        at[static_cast<int>(q)].push_back(bench::MillisecondsOf([&] {
          game.engine.Tick(bench::kFrameSeconds);
          game.renderer->Finish();
        }));
        const FrameStats& fs = game.renderer->LastFrameStats();
        frameNotes[static_cast<int>(q)].push_back(std::to_string(fs.drawCalls) + "/" + std::to_string(fs.shadowDrawCalls) +
                                                  "/" + std::to_string(fs.cameraTargets));
        floorMs.push_back(probe->drawFloor());
      }
      // The same game at every level, to look at.
      if (const char* dir = std::getenv("RUBBLE_BENCH_SHOTS")) {
        game.renderer->Screenshot(std::string(dir) + "/city_720p_2t_" + std::string(QualityName(q)) + ".png");
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        if (probe->readFloor(rgba, w, h))
          stbi_write_png((std::string(dir) + "/city_720p_2t_floor.png").c_str(), w, h, 4, rgba.data(), w * 4);
      }
    }
  }
  // Every frame's time and draws, to tell a slow frame's cause (a map update, a shadow redraw).
  if (std::getenv("RUBBLE_BENCH_FRAMES")) {
    for (RenderQuality q : kLevels) {
      const int l = static_cast<int>(q);
      std::string line(QualityName(q));
      for (std::size_t i = 0; i < at[l].size(); ++i) line += " " + std::to_string(at[l][i]).substr(0, 5) + "ms:" + frameNotes[l][i];
      std::fprintf(stderr, "%s\n", line.c_str());
    }
  }
  RenderQuality chosen = RenderQuality::High;
  for (RenderQuality next; (next = NextQualityForFrameTime(chosen, bench::Median(at[static_cast<int>(chosen)]))) != chosen;)
    chosen = next;
  // The screen's own figures: a frame in which the mini map is not redrawn.
  game.renderer->SetQuality(RenderQuality::High);
  for (int i = 0; i < 6; ++i) game.engine.Tick(bench::kFrameSeconds);
  for (int i = 0; i < 3 && game.renderer->LastFrameStats().cameraTargets > 0; ++i) game.engine.Tick(bench::kFrameSeconds);
  const FrameStats& st = game.renderer->LastFrameStats();
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["shadow_draw_calls"] = st.shadowDrawCalls;
  state.counters["triangles"] = static_cast<double>(st.triangles);
  const FrameStats::Breakdown& k = st.breakdown;
  for (const auto& [name, n] : {std::pair{"still_batches", k.stillBatches}, {"still_groups", k.stillGroups},
                                {"instanced", k.instanced}, {"transparent", k.transparent}, {"effects", k.effects},
                                {"sky", k.sky}, {"overlay", k.overlay}, {"post", k.post},
                                {"shadow_casters", k.shadowCasters}, {"still_shadow_casters", k.stillShadowCasters}})
    state.counters[std::string("dc_") + name] = n;
  probe->drawFloor();
  state.counters["floor_draw_calls"] = probe->stats.drawCalls;
  state.counters["floor_triangles"] = static_cast<double>(probe->stats.triangles);
  for (RenderQuality q : kLevels) state.counters[std::string(QualityName(q))] = bench::Median(at[static_cast<int>(q)]);
  const double frame = bench::Median(at[static_cast<int>(chosen)]), floorFrame = bench::Median(floorMs);
  bench::Goal("render.floor_720p_ms", floorFrame, "ms");
  bench::Goal("render.frame_720p_2t_ms", frame, "ms");
  bench::Goal("render.default_quality_2t", static_cast<double>(chosen), "level");
  bench::Goal("render.floor_ratio_2t", frame / floorFrame, "x");
  bench::Goal("render.draw_calls", st.drawCalls, "calls");
}
BENCHMARK(BM_FrameAgainstFloor720p2t)->Iterations(1)->Unit(benchmark::kMillisecond);

// The level's first seconds at the default level for two threads, while the still objects are
// merged block by block: each merge changes the kept shadow map and the mini map's picture, which
// made those frames the slowest ones. Every frame counts; the floor of each frame beside it.
void BM_CityOpeningAgainstFloor720p2t(benchmark::State& state) {
  std::shared_ptr<bench::FloorProbe> probe;
  auto renderer = GameWithFloor(state, probe);
  if (!renderer) return;
  renderer->SetQuality(RenderQuality::Low);
  bench::CityHarness game(BuildToon, std::move(renderer), 0);
  std::vector<double> frames, floorMs;
  int shadowDraws = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSettleFrames; ++i) {
      frames.push_back(bench::MillisecondsOf([&] {
        game.engine.Tick(bench::kFrameSeconds);
        game.renderer->Finish();
      }));
      shadowDraws += game.renderer->LastFrameStats().shadowDrawCalls;
      floorMs.push_back(probe->drawFloor());
      if (std::getenv("RUBBLE_BENCH_FRAMES")) {
        const FrameStats& fs = game.renderer->LastFrameStats();
        std::fprintf(stderr, "%d:%.1fms:%d/%d/%d/%d ", i, frames.back(), fs.drawCalls, fs.shadowDrawCalls, fs.cameraTargets,
                     fs.meshUploads);
      }
    }
  }
  state.counters["shadow_draw_calls"] = shadowDraws;
  state.counters["floor_p99"] = bench::Percentile(floorMs, 0.99);
  bench::Goal("render.opening_floor_720p_ms", bench::Median(floorMs), "ms");
  bench::FrameGoals("city.gl_opening_720p_2t", frames);
}
BENCHMARK(BM_CityOpeningAgainstFloor720p2t)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

int main(int argc, char** argv) {
  // Two render threads for software GL (Mesa's llvmpipe reads this when it starts), unless the
  // caller asks for another count.
  setenv("LP_NUM_THREADS", "2", 0);
  return rubble::bench::RunAndPrintGoals(argc, argv);
}
