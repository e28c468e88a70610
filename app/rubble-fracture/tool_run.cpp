#include "tool_run.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fracture/finite_check.h"
#include "fracture/fracture_job.h"
#include "fracture/fragmenter.h"
#include "fracture/log.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "fracture/obj_reader.h"
#include "fracture/obj_writer.h"
#include "fracture/random_source.h"
#include "platform/core/json_text.h"
#include "mesh_input_check.h"

namespace rubble::tool {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

bool IsFragmentFile(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  return (name.rfind("fragment_", 0) == 0 && p.extension() == ".obj") || name == "prefractured.json";
}

std::string FragmentFileName(std::size_t i) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "fragment_%03zu.obj", i);
  return buf;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<const MeshData*>& meshes,
               const fracture::ObjWriteOptions& w) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  return file && fracture::WriteObj(file, meshes, w);
}

int RunChecked(const ToolOptions& o, std::ostream& out, std::ostream& err) {
  namespace fs = std::filesystem;
  std::vector<std::string> warnings;
  fracture::SetLogHandler([&](fracture::LogLevel, std::string_view text) { warnings.emplace_back(text); });
  struct Restore {
    ~Restore() { fracture::SetLogHandler({}); }
  } restore;

  const auto t0 = Clock::now();
  std::error_code ec;
  if (const fs::file_status st = fs::status(o.input, ec); !fs::is_regular_file(st)) {
    const char* what = !fs::exists(st)        ? "no such file"
                       : fs::is_directory(st) ? "is a directory, not a mesh file"
                                              : "is not a regular file";
    err << "rubble-fracture: error: cannot read '" << o.input << "': " << what << "\n";
    return kBadInput;
  }
  {
    std::string ext = fs::path(o.input).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".obj") {
      err << "rubble-fracture: error: '" << o.input << "': only OBJ is read (convert the mesh to .obj first)\n";
      return kBadInput;
    }
  }
  // Fragments of an earlier run with more pieces would stay behind and be loaded with the new
  // ones: a folder holding anything is only written after --overwrite, which removes them first.
  if (o.write && !o.singleFile && fs::is_directory(o.output, ec) && !fs::is_empty(o.output, ec)) {
    if (!o.overwrite) {
      err << "rubble-fracture: error: output folder '" << o.output
          << "' is not empty; use --overwrite to replace its fragments, or choose another folder\n";
      return kCannotWrite;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(o.output, ec)) {
      if (e.is_regular_file() && IsFragmentFile(e.path())) fs::remove(e.path(), ec);
    }
  }
  fracture::ObjReadResult read = fracture::ReadObjFile(o.input);
  if (!read.ok) {
    err << "rubble-fracture: error: '" << o.input << "' is not a usable OBJ mesh: " << read.error << "\n";
    return kBadInput;
  }
  MeshData& mesh = read.mesh;
  if (const std::string why = mesh.Validate(); !why.empty()) {
    err << "rubble-fracture: error: '" << o.input << "': " << why << "\n";
    return kBadInput;
  }
  if (const std::string why = CheckFractureInput(mesh, o); !why.empty()) {
    err << "rubble-fracture: error: '" << o.input << "': " << why << "\n";
    return kBadInput;
  }
  const fracture::ClosedReport closed = fracture::CheckClosed(mesh);
  if (!closed.Closed() && !o.allowOpen) {
    err << "rubble-fracture: error: '" << o.input << "' is not a closed manifold mesh (" << closed.openEdges
        << " open edges, " << closed.overusedEdges << " edges shared by more than two faces, "
        << closed.misorientedEdges << " edges with inconsistent winding); use --allow-open to cut it anyway\n";
    return kBadInput;
  }
  // Caps are only right for outward winding: turn an inside-out mesh around.
  bool windingFlipped = false;
  if (fracture::SignedVolumePrecise(mesh) < 0) {
    for (auto& sub : mesh.submeshes) {
      for (std::size_t i = 0; i + 2 < sub.size(); i += 3) std::swap(sub[i + 1], sub[i + 2]);
    }
    windingFlipped = true;
  }
  const auto t1 = Clock::now();

  std::vector<MeshData> fragments;
  if (o.sliceNormal) {
    fracture::SliceOptions slice;
    slice.detectFloatingFragments = o.fracture.detectFloatingFragments;
    slice.textureScale = o.fracture.textureScale;
    slice.textureOffset = o.fracture.textureOffset;
    const Vec3 origin = o.sliceOrigin ? *o.sliceOrigin : mesh.bounds.center;
    fragments = fracture::Fragmenter::Slice(mesh, *o.sliceNormal, origin, slice);
  } else {
    fracture::SeededRandom random(o.seed);
    fracture::FractureJob job(mesh, o.fracture, random);
    auto lastReport = Clock::now();
    const std::int32_t cuts = o.fracture.fragmentCount - 1;
    while (job.Step()) {
      const auto now = Clock::now();
      if (now - lastReport > std::chrono::seconds(1)) {
        err << "rubble-fracture: cut " << job.CutCount() << " of " << cuts << "\n" << std::flush;
        lastReport = now;
      }
    }
    fragments = job.TakeFragments();
  }
  // A cut that misses a piece leaves an empty one (a plane outside it, parts detection): it is
  // neither written nor counted.
  std::erase_if(fragments, [](const MeshData& m) { return m.TriangleCount() == 0; });
  // The input check keeps the numbers in range; should a cut still go wrong, no file is written.
  for (const MeshData& m : fragments) {
    if (const std::string bad = fracture::FindNonFinite(m); !bad.empty()) {
      err << "rubble-fracture: error: fragment '" << m.name << "' came out with a number that is not finite (" << bad
          << "); nothing written\n";
      return kInternal;
    }
  }
  const auto t2 = Clock::now();

  nlohmann::json files = nlohmann::json::array();
  if (o.write) {
    fracture::ObjWriteOptions w;
    w.insideMaterial = o.insideMaterial;
    const fs::path target(o.output);
    bool ok = true;
    if (o.singleFile) {
      if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
      std::vector<const MeshData*> all;
      for (const MeshData& m : fragments) all.push_back(&m);
      ok = WriteFile(target, all, w);
      files.push_back(target.string());
    } else {
      fs::create_directories(target, ec);
      for (std::size_t i = 0; i < fragments.size() && ok; ++i) {
        const fs::path file = target / FragmentFileName(i);
        ok = WriteFile(file, {&fragments[i]}, w);
        files.push_back(file.string());
      }
    }
    if (!ok) {
      err << "rubble-fracture: error: cannot write to '" << o.output << "'\n";
      return kCannotWrite;
    }
  }
  const auto t3 = Clock::now();

  const double sourceVolume = std::fabs(fracture::SignedVolumePrecise(mesh));
  nlohmann::json list = nlohmann::json::array();
  double total = 0;
  bool allClosed = true;
  std::size_t triangles = 0;
  std::vector<double> volumes;
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    const MeshData& m = fragments[i];
    const double volume = fracture::SignedVolumePrecise(m);
    volumes.push_back(volume);
    // The library's own weld and rule: nothing open, nothing wound against its neighbour (a face
    // lying in a cut plane under its cap is closed too, though not two-manifold).
    const fracture::ClosedReport report = fracture::CheckClosed(m);
    const bool isClosed = report.Watertight();
    total += volume;
    allClosed = allClosed && isClosed;
    triangles += m.TriangleCount();
    nlohmann::json f = {{"name", m.name},
                        {"vertices", m.positions.size()},
                        {"triangles", m.TriangleCount()},
                        {"capTriangles", m.submeshes.size() > 1 ? m.submeshes[1].size() / 3 : 0},
                        {"volume", volume},
                        {"closed", isClosed},
                        {"twoManifold", report.Closed()}};
    if (o.write && !o.singleFile) f["file"] = files[i];
    list.push_back(std::move(f));
  }
  nlohmann::json summary = {
      {"input", o.input},
      {"mode", o.sliceNormal ? "slice" : "fracture"},
      {"source", {{"vertices", mesh.positions.size()},
                  {"triangles", mesh.TriangleCount()},
                  {"volume", sourceVolume},
                  {"closed", closed.Closed()},
                  {"generatedNormals", read.generatedNormals},
                  {"generatedUvs", read.generatedUvs},
                  {"windingFlipped", windingFlipped}}},
      {"fragmentCount", fragments.size()},
      {"triangles", triangles},
      {"totalVolume", total},
      {"volumeError", sourceVolume > 0 ? std::fabs(total - sourceVolume) / sourceVolume : 0.0},
      {"allClosed", allClosed},
      {"fragments", std::move(list)},
      {"warnings", warnings},
      {"milliseconds", {{"read", Ms(t0, t1)}, {"fracture", Ms(t1, t2)}, {"write", Ms(t2, t3)}}}};
  if (o.write) summary["files"] = files;
  if (o.write && !o.singleFile) {
    // The prefractured set: what a scene needs to place the fragments frozen where the mesh was.
    nlohmann::json set = {{"source", fs::path(o.input).filename().string()}, {"mass", o.mass}, {"fragments", nlohmann::json::array()}};
    for (std::size_t i = 0; i < fragments.size(); ++i) {
      const double share = total > 0 ? std::fabs(volumes[i]) / std::fabs(total) : 0.0;
      set["fragments"].push_back({{"name", fragments[i].name},
                                  {"file", fs::path(files[i].get<std::string>()).filename().string()},
                                  {"mass", o.mass * share}});
    }
    std::ofstream file(fs::path(o.output) / "prefractured.json", std::ios::trunc);
    if (!(file << JsonText(set, 2) << "\n")) {
      err << "rubble-fracture: error: cannot write to '" << o.output << "'\n";
      return kCannotWrite;
    }
  }
  if (!o.sliceNormal) summary["seed"] = o.seed;
  // File and fragment names may hold bytes that are not UTF-8; the summary stays valid JSON.
  out << JsonText(summary, 2) << "\n";
  return kOk;
}

}  // namespace

int Run(const ToolOptions& options, std::ostream& out, std::ostream& err) {
  try {
    return RunChecked(options, out, err);
  } catch (const std::exception& e) {
    err << "rubble-fracture: error: " << e.what() << "\n";
    return kInternal;
  } catch (...) {
    err << "rubble-fracture: error: unexpected failure\n";
    return kInternal;
  }
}

}  // namespace rubble::tool
