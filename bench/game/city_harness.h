#pragma once
// A city set up for a frame benchmark: a memory-only store, a renderer of the bench's choice, a
// null audio output, the core and attack types, the city built at level 10 (its largest) and
// settled for a few frames, and never allowed to win (the win stops the world).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/attacks/register.h"
#include "goal.h"
#include "game/core/player_store.h"
#include "game/core/register.h"
#include "game/core/spawn_buildings.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_store.h"

namespace rubble::bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

/// Milliseconds `work` took on the steady clock.
template <class Work>
double MillisecondsOf(Work&& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/// The middle of the figures (the upper one of an even count), 0 when there are none.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

/// The figure below which `share` of the figures lie (nearest rank), 0 when there are none.
inline double Percentile(std::vector<double> v, double share) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

/// Reports frame times as three goal figures: "<name>_ms" (median) beside "<name>_p99_ms" and
/// "<name>_max_ms": a player feels the slowest frames, not the middle one.
inline void FrameGoals(const std::string& name, const std::vector<double>& ms) {
  Goal(name + "_ms", Median(ms), "ms");
  Goal(name + "_p99_ms", Percentile(ms, 0.99), "ms");
  Goal(name + "_max_ms", ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()), "ms");
}

struct CityHarness {
  SettingsStore store;
  Engine engine;
  Renderer* renderer = nullptr;

  explicit CityHarness(const std::function<void(Engine&)>& build,
                       const RendererOptions& render = {.backend = RenderBackendKind::Null}, int settleFrames = 30)
      : CityHarness(build, Renderer::Create(render), settleFrames) {}

  CityHarness(const std::function<void(Engine&)>& build, std::unique_ptr<Renderer> render, int settleFrames) {
    Log::SetConsoleEcho(false);
    Random::InitState(10);
    renderer = &engine.AddSystem(std::move(render));
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    RegisterCoreTypes();
    RegisterAttacksTypes();
    PlayerStore::SetCurrentLevelNumber(10);
    build(engine);
    engine.RunFrames(settleFrames);
    if (auto* s = engine.FindFirst<SpawnBuildings>()) s->totallBuildings = 1e9f;
  }

  /// One frame of the whole engine, timed.
  double FrameMs() {
    return MillisecondsOf([&] { engine.Tick(kFrameSeconds); });
  }
};

}  // namespace rubble::bench
