// A player's 200k-triangle model broken in the Sandbox into 200 pieces: the longest frame from
// the strike until every piece is there (the cuts run on a worker thread; the main thread only
// shows the progress ring and then makes the fragment objects within a time budget), beside the
// longest frame of the same scene with the model standing (the floor), the longest frame of the
// two seconds after (the pieces falling) and the worker's time for the cuts. The renderer is the null one: the figures are the game's own work per frame.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "city_harness.h"
#include "game/game.h"
#include "game/scenes/sandbox/imported_model.h"
#include "game/scenes/sandbox/sandbox_import.h"
#include "game/scenes/sandbox/sandbox_scene.h"
#include "platform/input/input_system.h"
#include "goal.h"

namespace rubble {
namespace {

/// A closed UV sphere of radius 1 with about 2 * rings * segments triangles, as OBJ text.
std::string SphereObj(int rings, int segments) {
  std::string out;
  out.reserve(static_cast<std::size_t>(rings) * segments * 64);
  char line[96];
  out += "o Sphere\nv 0 1 0\n";
  for (int r = 1; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const double t = M_PI * r / rings, p = 2 * M_PI * s / segments;
      std::snprintf(line, sizeof line, "v %.7f %.7f %.7f\n", std::sin(t) * std::cos(p), std::cos(t),
                    std::sin(t) * std::sin(p));
      out += line;
    }
  out += "v 0 -1 0\n";
  const int bottom = 2 + (rings - 1) * segments;
  auto at = [&](int r, int s) { return 2 + (r - 1) * segments + (s % segments); };
  for (int s = 0; s < segments; ++s) {
    std::snprintf(line, sizeof line, "f 1 %d %d\n", at(1, s + 1), at(1, s));
    out += line;
    std::snprintf(line, sizeof line, "f %d %d %d\n", bottom, at(rings - 1, s), at(rings - 1, s + 1));
    out += line;
  }
  for (int r = 1; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::snprintf(line, sizeof line, "f %d %d %d\nf %d %d %d\n", at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r, s),
                    at(r + 1, s + 1), at(r + 1, s));
      out += line;
    }
  return out;
}

void BM_SandboxImportFracture(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("rubble_bench_sphere_" + std::to_string(::getpid()) + ".obj");
  std::ofstream(file) << SphereObj(317, 317);
  double maxFrame = 0, idleMax = 0, fractureMs = 0, settleMax = 0;
  int triangles = 0, pieces = 0;
  for (auto _ : state) {
    bench::CityHarness h([](Engine& engine) {
      InputSystem::Ensure();
      RegisterGameTypes();
      InstallGame(engine, GameOptions{});
      engine.Scenes().Load(kSandboxScene);
    }, {.backend = RenderBackendKind::Null}, 60);
    SandboxImports* imports = h.engine.FindFirst<SandboxImports>();
    const SandboxImports::Placed placed = imports->Import(file.string(), ImportedModel::kMaxPieces);
    ImportedModel* model = h.engine.FindByPath(placed.objectPath)->GetComponent<ImportedModel>();
    triangles = static_cast<int>(placed.triangles);
    for (int i = 0; i < 60; ++i) idleMax = std::max(idleMax, bench::MillisecondsOf([&] { h.engine.RunFrames(1, bench::kFrameSeconds); }));
    model->Break();
    // Frames at the display's pace, as a window would run them, until the last piece is there.
    while (model->CurrentState() == ImportedModel::State::Fracturing ||
           model->CurrentState() == ImportedModel::State::Appearing) {
      const auto start = std::chrono::steady_clock::now();
      maxFrame = std::max(maxFrame, bench::MillisecondsOf([&] { h.engine.RunFrames(1, bench::kFrameSeconds); }));
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    fractureMs = model->FractureSeconds() * 1000;
    // The next two seconds: the pieces fall and settle (physics of 200 new bodies).
    for (int i = 0; i < 120; ++i)
      settleMax = std::max(settleMax, bench::MillisecondsOf([&] { h.engine.RunFrames(1, bench::kFrameSeconds); }));
    pieces = model->FragmentCount();
  }
  std::filesystem::remove(file);
  bench::Goal("sandbox.import_fracture_max_frame_ms", maxFrame, "ms");
  bench::Goal("sandbox.import_idle_max_frame_ms", idleMax, "ms");
  bench::Goal("sandbox.import_fracture_ms", fractureMs, "ms");
  bench::Goal("sandbox.import_pieces_settle_max_frame_ms", settleMax, "ms");
  bench::Goal("sandbox.import_fracture_triangles", triangles, "triangles");
  bench::Goal("sandbox.import_fracture_pieces", pieces, "pieces");
}
BENCHMARK(BM_SandboxImportFracture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
