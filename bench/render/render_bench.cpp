// Submitting a city frame: 3,000 box pieces in 12 materials plus 200 particles, with sky and a
// shadowing sun. Reports the draw calls and the CPU time to build and submit the frame, and the
// time of a whole 1280x720 offscreen frame (GPU work included) where OpenGL is available.
#include <chrono>
#include <memory>

#include "goal.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace rubble {
namespace {

struct City {
  Engine engine;
  Renderer* renderer;

  explicit City(std::unique_ptr<Renderer> r) {
    RenderSettings::Reset();
    renderer = &engine.AddSystem(std::move(r));
    auto sky = Material::Create(ShaderKind::Sky, "Sky");
    RenderSettings::Current().skybox = sky;
    SceneObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetRotation(Quat::Euler(45, 150, 0));
    sun.AddComponent<Light>();
    SceneObject& ground = CreatePrimitiveObject(PrimitiveType::Plane);
    ground.GetTransform().SetLocalScale({20, 1, 20});

    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 12; ++i) {
      auto m = Material::Create(ShaderKind::Lit, "Facade" + std::to_string(i));
      m->SetColor(Color(0.3f + 0.05f * static_cast<float>(i), 0.5f, 0.8f - 0.05f * static_cast<float>(i)));
      mats.push_back(m);
    }
    // 30 buildings of 100 pieces (5 x 4 x 5) on a 6 x 5 grid of blocks.
    int piece = 0;
    for (int bx = 0; bx < 6; ++bx)
      for (int bz = 0; bz < 5; ++bz) {
        SceneObject& building = engine.CreateObject("Building");
        building.GetTransform().SetPosition({-50.0f + static_cast<float>(bx) * 20, 0, -30.0f + static_cast<float>(bz) * 20});
        for (int x = 0; x < 5; ++x)
          for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 5; ++z) {
              SceneObject& p = CreatePrimitiveObject(PrimitiveType::Cube, &building);
              p.SetTag("Building");
              p.GetTransform().SetLocalPosition({static_cast<float>(x) * 1.6f, 1.0f + static_cast<float>(y) * 2.1f,
                                                 static_cast<float>(z) * 1.6f});
              p.GetTransform().SetLocalScale({1.5f, 2.0f, 1.5f});
              p.GetComponent<MeshRenderer>()->SetSharedMaterial(mats[static_cast<std::size_t>(piece++ % 12)]);
            }
      }
    // 200 particles: four dust and fire effects of 50 each.
    auto fire = Material::Create(ShaderKind::Additive, "Fire");
    auto dust = Material::Create(ShaderKind::Transparent, "Dust");
    for (int i = 0; i < 4; ++i) {
      SceneObject& fx = engine.CreateObject("Effect");
      fx.GetTransform().SetPosition({-30.0f + static_cast<float>(i) * 20, 2, 0});
      fx.SetActive(false);
      auto& ps = fx.AddComponent<ParticleSystem>();
      ps.rateOverTime = 0;
      ps.startLifetime = 1000;
      ps.startSpeed = 0.5f;
      ps.bursts = {{0.0f, 50}};
      ps.material = i % 2 ? fire : dust;
      fx.SetActive(true);
    }
    SceneObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 60, -110});
    cam.GetTransform().LookAt({0, 0, 0});
    cam.AddComponent<Camera>();
    renderer->SetOutputSize(1280, 720);
    engine.Tick();  // uploads and first-frame work out of the way
  }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_SubmitCityNull(benchmark::State& state) {
  City city(std::make_unique<Renderer>(CreateNullBackend(1280, 720)));
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    city.renderer->Submit();
    total += Ms(std::chrono::steady_clock::now() - t0);
  }
  const FrameStats& s = city.renderer->LastFrameStats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["objects"] = s.objectsDrawn;
  state.counters["particles"] = s.particles;
  bench::Goal("render.draw_calls_synthetic", s.drawCalls, "calls");
  // The renderer's own CPU work per frame: gather, cull, sort, batch, effect geometry.
  bench::Goal("render.submit_ms", total / static_cast<double>(state.iterations()), "ms");
}
BENCHMARK(BM_SubmitCityNull)->Unit(benchmark::kMillisecond);

// The same frame through OpenGL offscreen: time to build and issue the frame, and the whole frame
// until the GPU is done.
void BM_SubmitCityGl(benchmark::State& state) {
  City city(Renderer::Create({.backend = RenderBackendKind::Offscreen, .width = 1280, .height = 720}));
  if (city.renderer->IsNull()) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  double submit = 0, frame = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    city.renderer->Submit();
    const auto t1 = std::chrono::steady_clock::now();
    city.renderer->Present();
    city.renderer->Finish();
    const auto t2 = std::chrono::steady_clock::now();
    submit += Ms(t1 - t0);
    frame += Ms(t2 - t0);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = city.renderer->LastFrameStats().drawCalls;
  // With a software GPU (llvmpipe) vertex work runs inside the draw calls, so this includes it.
  bench::Goal("render.submit_gl_ms", submit / n, "ms");
  bench::Goal("render.synthetic_frame_720p_ms", frame / n, "ms");
}
BENCHMARK(BM_SubmitCityGl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
