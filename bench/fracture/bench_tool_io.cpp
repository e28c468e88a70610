// rubble-fracture end to end on a 208k-triangle mesh cut into 200 pieces: the tool's wall time
// (started as a process, as artists run it) over the fracture time it reports for the same run,
// so reading, checking and writing are measured against the cutting they surround.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "fracture/mesh_attributes.h"
#include "fracture/mesh_invariants.h"
#include "fracture/obj_writer.h"
#include "fracture/real_meshes.h"
#include "fracture/test_meshes.h"
#include "goal.h"

namespace rubble::fracture {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// Every triangle split into four at its edge midpoints (shared midpoints stay shared).
MeshData Subdivided(const MeshData& m) {
  MeshData out;
  out.name = m.name;
  out.positions = m.positions;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mid;
  const auto middle = [&](std::uint32_t a, std::uint32_t b) {
    const auto key = std::minmax(a, b);
    auto [it, added] = mid.try_emplace(key, static_cast<std::uint32_t>(out.positions.size()));
    if (added) out.positions.push_back((out.positions[a] + out.positions[b]) * 0.5f);
    return it->second;
  };
  out.submeshes.emplace_back();
  for (const auto& sub : m.submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const std::uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
      const std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
      out.submeshes[0].insert(out.submeshes[0].end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
  }
  out.RecalculateNormals();
  ProjectUvs(out);
  return out;
}

/// The input: a scanned animal of 52k triangles subdivided once (208k), with normals and uvs as
/// an artist's export has them; a sphere of the same size when the sample models are missing.
MeshData InputMesh() {
  MeshData m;
#ifdef RUBBLE_SAMPLE_MESH_DIR
  m = testing::ReadOff(std::string(RUBBLE_SAMPLE_MESH_DIR) + "/armadillo.off");
#endif
  if (m.positions.empty()) return testing::UvSphere(1.0f, 456, 229);
  return Subdivided(m);
}

struct ToolRun {
  double wallMs = 0, fractureMs = 0;
};

ToolRun RunTool(const std::string& args) {
  const auto t0 = Clock::now();
  std::FILE* pipe = popen((std::string("'") + RUBBLE_FRACTURE_TOOL + "' " + args + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buffer[1 << 16];
  std::size_t got = 0;
  while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  const int status = pipe ? pclose(pipe) : -1;
  ToolRun run;
  run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  const nlohmann::json summary = nlohmann::json::parse(out, nullptr, false);
  if (status != 0 || !summary.is_object() || summary.value("fragmentCount", 0) != 200 || !summary.value("allClosed", false)) {
    std::fprintf(stderr, "tool benchmark check failed: rubble-fracture %s (status %d)\n", args.c_str(), status);
    std::exit(1);
  }
  run.fractureMs = summary["milliseconds"]["fracture"].get<double>();
  return run;
}

void ToolIo(benchmark::State& state, const std::string& format, const std::string& goal) {
  const fs::path dir = fs::temp_directory_path() / ("rubble_tool_bench_" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const MeshData mesh = InputMesh();
  const std::string input = (dir / "input.obj").string();
  if (mesh.TriangleCount() < 200000 || !WriteObjFile(input, {&mesh})) {
    std::fprintf(stderr, "tool benchmark: cannot make the input mesh\n");
    std::exit(1);
  }
  std::vector<double> ratios, walls, cuts;
  for (auto _ : state) {
    for (int run = 0; run < 7; ++run) {
      fs::remove_all(dir / "out");
      const std::string output = (dir / "out").string() + (format == "obj" ? "" : "." + format);
      const ToolRun r = RunTool("'" + input + "' -n 200 --seed 7 -o '" + output + "'");
      ratios.push_back(r.wallMs / r.fractureMs);
      walls.push_back(r.wallMs);
      cuts.push_back(r.fractureMs);
    }
  }
  fs::remove_all(dir);
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["wall_ms"] = median(walls);
  state.counters["fracture_ms"] = median(cuts);
  state.counters["triangles"] = static_cast<double>(mesh.TriangleCount());
  bench::Goal(goal, median(ratios), "ratio");
  if (format == "obj") {
    bench::Goal("fracture.tool_wall_ms", median(walls), "ms");
    bench::Goal("fracture.tool_fracture_ms", median(cuts), "ms");
  }
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("fracture/tool_io_obj", [](benchmark::State& s) { ToolIo(s, "obj", "fracture.tool_io_ratio"); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("fracture/tool_io_glb", [](benchmark::State& s) { ToolIo(s, "glb", "fracture.tool_io_ratio_glb"); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  return true;
}();

}  // namespace
}  // namespace rubble::fracture
