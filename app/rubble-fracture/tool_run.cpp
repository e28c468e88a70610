#include "tool_run.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fracture/finite_check.h"
#include "fracture/fracture_job.h"
#include "fracture/fragmenter.h"
#include "fracture/gltf_writer.h"
#include "fracture/log.h"
#include "fracture/mesh_file.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "fracture/obj_writer.h"
#include "fracture/random_source.h"
#include "platform/core/json_text.h"
#include "mesh_input_check.h"
#include "parallel_for.h"

namespace rubble::tool {
namespace {

using Clock = std::chrono::steady_clock;

// Takes the earlier time first; the steady clock keeps the result from going negative when the
// system time is changed.
double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

bool IsFragmentFile(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  return (name.rfind("fragment_", 0) == 0 && p.extension() == ".obj") || name == "prefractured.json" ||
         name == "prefractured.glb" || name == "prefractured.gltf" || name == "prefractured.bin";
}

// Pads to at least three digits: 7 gives fragment_007.obj and 1000 gives fragment_1000.obj. Even a
// 20-digit index fits the buffer.
std::string FragmentFileName(std::size_t i) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "fragment_%03zu.obj", i);
  return buf;
}

/// Mass of each fragment: the total shared out by volume.
std::vector<double> MassesByVolume(const std::vector<double>& volumes, double total, double mass) {
  std::vector<double> masses;
  for (double v : volumes) masses.push_back(total > 0 ? mass * std::fabs(v) / std::fabs(total) : 0.0);
  return masses;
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
  const fracture::MeshFileFormat inputFormat = fracture::FormatFromPath(o.input);
  if (inputFormat == fracture::MeshFileFormat::Unknown) {
    const std::string ext = fs::path(o.input).extension().string();
    err << "rubble-fracture: error: '" << o.input << "': "
        << (ext.empty() ? std::string("no file extension") : "unknown file extension '" + ext + "'")
        << " (reads .obj, .gltf, .glb, .stl and .ply)\n";
    return kBadInput;
  }
  // Fragments of an earlier run with more pieces would stay behind and be loaded with the new
  // ones: a folder holding anything is only written after --overwrite, which removes them first.
  const bool gltfOut = o.format != OutputFormat::Obj;
  const bool writesFolder = !o.singleFile && (!gltfOut || GltfOutputFile(o) != o.output);
  if (o.write && writesFolder && fs::is_directory(o.output, ec) && !fs::is_empty(o.output, ec)) {
    if (!o.overwrite) {
      err << "rubble-fracture: error: output folder '" << o.output
          << "' is not empty; use --overwrite to replace its fragments, or choose another folder\n";
      return kCannotWrite;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(o.output, ec)) {
      if (e.is_regular_file() && IsFragmentFile(e.path())) fs::remove(e.path(), ec);
    }
  }
  fracture::MeshReadResult read = fracture::ReadMeshFile(o.input);
  if (!read.ok) {
    err << "rubble-fracture: error: '" << o.input << "' is not a usable " << fracture::FormatName(inputFormat)
        << " mesh: " << read.error << "\n";
    return kBadInput;
  }
  // Every object and material is one surface to cut; fragments get their own cut faces.
  MeshData mesh = read.objects.size() == 1 && read.objects[0].mesh.submeshes.size() == 1
                      ? std::move(read.objects[0].mesh)
                      : fracture::MergeForFracture(read.objects);
  if (const std::string why = mesh.Validate(); !why.empty()) {
    err << "rubble-fracture: error: '" << o.input << "': " << why << "\n";
    return kBadInput;
  }
  if (const std::string why = CheckFractureInput(mesh, o); !why.empty()) {
    err << "rubble-fracture: error: '" << o.input << "': " << why << "\n";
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
  // Whether the mesh is closed is checked beside the first cuts (it takes about as long as they
  // do on a large mesh); an open mesh stops the cutting as soon as that is known.
  const auto check = [&mesh] { return fracture::CheckClosed(mesh); };
  std::future<fracture::ClosedReport> closedCheck;
  try {
    closedCheck = std::async(std::launch::async, check);
  } catch (const std::system_error&) {
    closedCheck = std::async(std::launch::deferred, check);  // no thread to be had: checked after the cuts
  }
  const auto refuseOpen = [&](const fracture::ClosedReport& closed) {
    err << "rubble-fracture: error: '" << o.input << "' is not a closed manifold mesh (" << closed.openEdges
        << " open edges, " << closed.overusedEdges << " edges shared by more than two faces, "
        << closed.misorientedEdges << " edges with inconsistent winding); use --allow-open to cut it anyway\n";
    return kBadInput;
  };
  std::optional<fracture::ClosedReport> closed;
  const auto openKnown = [&] {
    if (!closed && closedCheck.wait_for(std::chrono::seconds(0)) == std::future_status::ready) closed = closedCheck.get();
    return closed && !closed->Closed() && !o.allowOpen;
  };
  std::vector<MeshData> fragments;
  if (o.sliceNormal) {
    fracture::SliceOptions slice;
    slice.detectFloatingFragments = o.fracture.detectFloatingFragments;
    slice.textureScale = o.fracture.textureScale;
    slice.textureOffset = o.fracture.textureOffset;
    const Vec3 origin = o.sliceOrigin ? *o.sliceOrigin : mesh.bounds.center;
    closed = closedCheck.get();
    if (!closed->Closed() && !o.allowOpen) return refuseOpen(*closed);
    fragments = fracture::Fragmenter::Slice(mesh, *o.sliceNormal, origin, slice);
  } else {
    fracture::SeededRandom random(o.seed);
    fracture::FractureJob job(mesh, o.fracture, random);
    auto lastReport = Clock::now();
    const std::int32_t cuts = o.fracture.fragmentCount - 1;
    while (job.Step()) {
      if (openKnown()) return refuseOpen(*closed);
      const auto now = Clock::now();
      if (now - lastReport > std::chrono::seconds(1)) {
        err << "rubble-fracture: cut " << job.CutCount() << " of " << cuts << "\n" << std::flush;
        lastReport = now;
      }
    }
    fragments = job.TakeFragments();
  }
  const auto tCut = Clock::now();
  if (!closed) closed = closedCheck.get();
  if (!closed->Closed() && !o.allowOpen) return refuseOpen(*closed);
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

  // Masses need every volume first (they are cheap). Then one pass over the fragments: each
  // fragment's checks (the library's own weld and rule: nothing open, nothing wound against its
  // neighbour; a face lying in a cut plane under its cap is closed too, though not two-manifold)
  // and its OBJ file, or, for output in one file, that file as the first task of the pass.
  std::vector<double> volumes(fragments.size());
  double total = 0;
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    volumes[i] = fracture::SignedVolumePrecise(fragments[i]);
    total += volumes[i];
  }
  const std::vector<double> masses = MassesByVolume(volumes, total, o.mass);
  const bool objFolder = o.write && !gltfOut && !o.singleFile;
  const bool oneFile = o.write && !objFolder;
  const fs::path target(o.output);
  fracture::ObjWriteOptions objOptions;
  objOptions.insideMaterial = o.insideMaterial;
  nlohmann::json files = nlohmann::json::array();
  if (objFolder) {
    fs::create_directories(target, ec);
    for (std::size_t i = 0; i < fragments.size(); ++i) files.push_back((target / FragmentFileName(i)).string());
  }
  const fs::path single = gltfOut ? fs::path(GltfOutputFile(o)) : target;
  if (oneFile) {
    if (single.has_parent_path()) fs::create_directories(single.parent_path(), ec);
    files.push_back(single.string());
  }
  const auto writeOneFile = [&] {
    std::vector<const MeshData*> all;
    for (const MeshData& m : fragments) all.push_back(&m);
    if (!gltfOut) return fracture::WriteObjFile(single.string(), all, objOptions);
    fracture::GltfWriteOptions w;
    w.insideMaterial = o.insideMaterial;
    w.masses = masses;
    w.sceneName = fs::path(o.input).stem().string();
    return fracture::WriteGltfFile(single.string(), all, w).empty();
  };
  std::vector<fracture::ClosedReport> reports(fragments.size());
  std::atomic<bool> written{true};
  const std::size_t first = oneFile ? 1 : 0;
  ParallelFor(first + fragments.size(), [&](std::size_t task) {
    if (task < first) {
      if (!writeOneFile()) written = false;
      return;
    }
    const std::size_t i = task - first;
    reports[i] = fracture::CheckClosed(fragments[i]);
    thread_local std::string text;  // one buffer per thread for all its files
    if (objFolder && !fracture::WriteObjFile(files[i].get_ref<const std::string&>(), {&fragments[i]}, objOptions, text)) {
      written = false;
    }
  });
  if (!written) {
    err << "rubble-fracture: error: cannot write to '" << o.output << "'\n";
    return kCannotWrite;
  }
  const auto t3 = Clock::now();

  const double sourceVolume = std::fabs(fracture::SignedVolumePrecise(mesh));
  nlohmann::json list = nlohmann::json::array();
  bool allClosed = true;
  std::size_t triangles = 0;
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    const MeshData& m = fragments[i];
    const double volume = volumes[i];
    const fracture::ClosedReport& report = reports[i];
    const bool isClosed = report.Watertight();
    allClosed = allClosed && isClosed;
    triangles += m.TriangleCount();
    nlohmann::json f = {{"name", m.name},
                        {"vertices", m.positions.size()},
                        {"triangles", m.TriangleCount()},
                        {"capTriangles", m.submeshes.size() > 1 ? m.submeshes[1].size() / 3 : 0},
                        {"volume", volume},
                        {"closed", isClosed},
                        {"twoManifold", report.Closed()}};
    if (o.write && !o.singleFile && !gltfOut) f["file"] = files[i];
    if (gltfOut) f["mass"] = masses[i];
    list.push_back(std::move(f));
  }
  nlohmann::json summary = {
      {"input", o.input},
      {"mode", o.sliceNormal ? "slice" : "fracture"},
      {"source", {{"vertices", mesh.positions.size()},
                  {"triangles", mesh.TriangleCount()},
                  {"volume", sourceVolume},
                  {"closed", closed->Closed()},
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
      {"milliseconds", {{"read", Ms(t0, t1)}, {"fracture", Ms(t1, tCut)}, {"write", Ms(t2, t3)}}}};
  if (o.write) summary["files"] = files;
  if (o.write && !o.singleFile && !gltfOut) {
    // The prefractured set: what a scene needs to place the fragments frozen where the mesh was.
    nlohmann::json set = {{"source", fs::path(o.input).filename().string()}, {"mass", o.mass}, {"fragments", nlohmann::json::array()}};
    for (std::size_t i = 0; i < fragments.size(); ++i) {
      set["fragments"].push_back({{"name", fragments[i].name},
                                  {"file", fs::path(files[i].get<std::string>()).filename().string()},
                                  {"mass", masses[i]}});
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

// Failures without their own exit code, such as running out of memory or a throwing file system
// call, end as kInternal with one error line.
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
