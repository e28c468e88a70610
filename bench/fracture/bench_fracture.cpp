// Fracture benchmarks: cap triangulation, one plane slice and the fracture loop, each beside a
// CGAL anchor on the same input. Every case checks its own output and exits non-zero when wrong,
// so a fast wrong answer cannot pass.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cgal_anchor.h"
#include "fracture/constrained_triangulator.h"
#include "fracture/fragmenter.h"
#include "fracture/math_utils.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_slicer.h"
#include "fracture/mesh_volume.h"
#include "fracture/real_meshes.h"
#include "fracture/test_meshes.h"
#include "fracture/test_outlines.h"
#include "goal.h"

namespace rubble::fracture {
namespace {

using Clock = std::chrono::steady_clock;
using rubble::bench::Goal;

// Ends the whole program with code 1 at the first wrong result, in release builds too, unlike
// assert. The message is written to stderr before the exit, and later cases do not run.
void Check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "fracture benchmark check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::exit(1);
}

/// Mean milliseconds per iteration of each measured case, by name.
std::map<std::string, double>& Times() {
  // Shared by the cases: an anchor's run looks up the time its counterpart stored earlier. The
  // library may call a case several times while it settles on an iteration count, and each call
  // overwrites the entry, so the last one stands.
  static std::map<std::string, double> t;
  return t;
}

// Times only the body with its own clock, leaving the library's loop overhead out of the mean.
// Work placed before the call, such as building inputs and checking a first result, is not in this
// figure.
template <typename F>
void Measure(benchmark::State& state, const std::string& name, F&& body) {
  double total = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    body();
    total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ++n;
  }
  Times()[name] = total / static_cast<double>(n);
  state.counters["ms"] = Times()[name];
}

// Records ours divided by the anchor, so below 1 means ours is faster: 3 ms against 6 ms gives
// 0.5. If a filter left either case out, nothing is recorded.
void Ratio(const std::string& goal, const std::string& ours, const std::string& anchor) {
  const auto& t = Times();
  if (t.contains(ours) && t.contains(anchor)) Goal(goal, t.at(ours) / t.at(anchor), "x");
}

// ---------------------------------------------------------------------------------------------
// (a) Cap triangulation.

struct Outline {
  std::vector<MeshVertex> points;            // in the z = 0 plane
  std::vector<EdgeConstraint> constraints;   // clockwise outer loop, counter-clockwise holes
  std::size_t holes = 0;
  double area = 0;                           // in mesh units
  std::vector<std::pair<double, double>> frame;  // the triangulator's 2D coordinates
};

constexpr Vec3 kCapNormal(0, 0, 1);

// Adds a closed loop; clockwise (in the triangulator's frame) when outer, else counter-clockwise.
void AddLoop(Outline& o, const std::vector<Vec2>& loop, bool outer) {
  // Indices of this loop start after the points already added. For a loop of 4 at base 10 the
  // edges are 10-11, 11-12, 12-13 and 13-10; the modulo closes it.
  const std::int32_t base = static_cast<std::int32_t>(o.points.size());
  for (Vec2 p : loop) o.points.emplace_back(Vec3(p.x, p.y, 0));
  double a = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Vec2 p = loop[i], q = loop[(i + 1) % loop.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  // The shoelace sum is twice the signed area, and fabs drops the direction the loop was given in.
  // A unit square sums to 2 and adds 1; a hole of side 0.5 sums to 0.5 and takes off 0.25, leaving
  // 0.75.
  o.area += (outer ? 1 : -1) * std::fabs(a) * 0.5;
  // Orientation is fixed below, once the frame (from points 0 and 1) is known.
  for (std::size_t i = 0; i < loop.size(); ++i) {
    o.constraints.emplace_back(base + static_cast<std::int32_t>(i),
                               base + static_cast<std::int32_t>((i + 1) % loop.size()));
  }
  o.constraints.back().t1Edge = outer ? 1 : 2;  // marker, cleared in Finish
}

// Call once, after the last AddLoop. The probe triangulator supplies the 2D coordinates, since the
// turning direction depends on that frame: a loop that is clockwise in x and y need not be
// clockwise there.
void Finish(Outline& o) {
  const Triangulator probe(o.points, kCapNormal);
  o.frame.reserve(o.points.size());
  for (std::int32_t i = 0; i < probe.N; ++i) o.frame.emplace_back(probe.points[i].coords.x, probe.points[i].coords.y);
  // Walk the loops, reversing each one to the orientation it needs.
  std::size_t start = 0;
  for (std::size_t i = 0; i < o.constraints.size(); ++i) {
    if (o.constraints[i].t1Edge == 0) continue;
    const bool outer = o.constraints[i].t1Edge == 1;
    double a = 0;
    for (std::size_t k = start; k <= i; ++k) {
      const auto& p = o.frame[static_cast<std::size_t>(o.constraints[k].v1)];
      const auto& q = o.frame[static_cast<std::size_t>(o.constraints[k].v2)];
      a += p.first * q.second - q.first * p.second;
    }
    // The signed sum is negative for a clockwise loop. An outer loop with a sum of +2 gives
    // clockwise false and outer true, so it is reversed; a hole with the same sum gives false and
    // false and stays.
    const bool clockwise = a < 0;
    for (std::size_t k = start; k <= i; ++k) {
      o.constraints[k].t1Edge = 0;
      // Swapping the ends of each edge turns the loop round without moving a point, so indices
      // into points and frame stay valid.
      if (clockwise != outer) std::swap(o.constraints[k].v1, o.constraints[k].v2);
    }
    start = i + 1;
  }
}

// Star-shaped polygon: vertices at evenly spaced angles around the centre, each at its own
// (pseudo-random) radius in [0.5, 1], so every vertex sees the centre.
Outline Star(std::size_t n) {
  Outline o;
  AddLoop(o, test::StarLoop(n), true);
  Finish(o);
  return o;
}

// Five-pointed star whose radius runs linearly in angle between tips and valleys: long, nearly
// straight concave runs of points.
Outline FivePointStar(std::size_t n) {
  Outline o;
  AddLoop(o, test::FivePointStarLoop(n), true);
  Finish(o);
  return o;
}

// The outline of loops that generate(n, add) passes to add(loop, outer).
template <class Generate>
Outline FromLoops(std::size_t n, Generate&& generate) {
  Outline o;
  generate(n, [&](const std::vector<Vec2>& loop, bool outer) {
    AddLoop(o, loop, outer);
    if (!outer) ++o.holes;
  });
  Finish(o);
  return o;
}

Outline CircleWithHoles(std::size_t n) {
  return FromLoops(n, [](std::size_t count, auto&& add) { test::CircleWithHolesLoops(count, add); });
}

// A smooth blob with two holes, each loop a spline resampled densely: not cocircular anywhere,
// the shape of a real cap outline at high resolution.
Outline CurveWithHoles(std::size_t n) {
  return FromLoops(n, [](std::size_t count, auto&& add) { test::CurveWithHolesLoops(count, add); });
}

void CheckCap(const Outline& o, const std::vector<std::int32_t>& tris, float scale, const std::vector<TriangulationPoint>& pts,
              const std::string& name) {
  // A polygon with n points and h holes splits into n - 2 + 2h triangles when every point is used:
  // a square with a triangular hole has 7 points and one hole, so 7 triangles.
  const std::size_t expected = o.points.size() - 2 + 2 * o.holes;
  Check(tris.size() == expected * 3, name + ": " + std::to_string(tris.size() / 3) + " triangles, expected " +
                                         std::to_string(expected));
  double area = 0;
  for (std::size_t i = 0; i < tris.size(); i += 3) {
    for (int k = 0; k < 3; ++k) Check(tris[i + k] >= 0 && tris[i + k] < static_cast<std::int32_t>(o.points.size()), name + ": index");
    const Vec2 a = pts[tris[i]].coords, b = pts[tris[i + 1]].coords, c = pts[tris[i + 2]].coords;
    // fabs counts a flipped triangle as positive, so overlapping or folded triangles make the sum
    // too large instead of cancelling out.
    area += std::fabs(static_cast<double>(MathUtils::Cross(b - a, c - a))) * 0.5;
  }
  // The coordinates are scaled down by the normalisation factor, so areas come back with its
  // square: at a scale of 2, a measured 0.25 stands for 1 in mesh units.
  area *= static_cast<double>(scale) * scale;
  Check(std::fabs(area - o.area) < 1e-4 * o.area, name + ": area " + std::to_string(area) + " vs " + std::to_string(o.area));
}

// Checked once on an untimed run. The timed body builds a new triangulator each time, so the
// figure covers construction as well as triangulation.
void CdtOurs(benchmark::State& state, const Outline& o, const std::string& name) {
  {
    ConstrainedTriangulator t(o.points, o.constraints, kCapNormal);
    const std::vector<std::int32_t> tris = t.Triangulate();
    CheckCap(o, tris, t.normalizationScaleFactor, t.points, name);
  }
  Measure(state, name, [&] {
    ConstrainedTriangulator t(o.points, o.constraints, kCapNormal);
    benchmark::DoNotOptimize(t.Triangulate());
  });
}

// CGAL gets the coordinates of the triangulator's frame and the same constraint edges, so both
// sides solve the same problem. Its result is checked by triangle count alone.
void CdtCgal(benchmark::State& state, const Outline& o, const std::string& name) {
  std::vector<std::pair<std::size_t, std::size_t>> edges;
  for (const EdgeConstraint& e : o.constraints) edges.emplace_back(e.v1, e.v2);
  {
    const bench::cgal::CdtResult r = bench::cgal::ConstrainedDelaunay(o.frame, edges);
    Check(r.domainTriangles == o.points.size() - 2 + 2 * o.holes, name + ": CGAL triangle count");
  }
  Measure(state, name, [&] { benchmark::DoNotOptimize(bench::cgal::ConstrainedDelaunay(o.frame, edges)); });
}

enum class Shape { Star, Holes, FivePointStar, Curve };

const Outline& CachedOutline(Shape shape, std::size_t n) {
  static std::map<std::pair<Shape, std::size_t>, Outline> cache;
  auto it = cache.find({shape, n});
  if (it == cache.end()) {
    Outline o = shape == Shape::Holes   ? CircleWithHoles(n)
                : shape == Shape::Star  ? Star(n)
                : shape == Shape::Curve ? CurveWithHoles(n)
                                        : FivePointStar(n);
    it = cache.emplace(std::pair{shape, n}, std::move(o)).first;
  }
  return it->second;
}

std::string SizeName(std::size_t n) {
  return n == 1000 ? "1e3" : n == 10000 ? "1e4" : n == 100000 ? "1e5" : "1e6";
}

// Growth slope of the time from 1e4 to 1e6 points: log(t(1e6) / t(1e4)) / log(100).
void Slope(const std::string& goal, const std::string& small, const std::string& large) {
  const auto& t = Times();
  if (t.contains(small) && t.contains(large)) Goal(goal, std::log(t.at(large) / t.at(small)) / std::log(100.0), "exponent");
}

void RegisterCdt() {
  struct Series {
    Shape shape;
    const char* name;
    std::vector<std::size_t> sizes;
  };
  // The five-pointed star (long concave runs) is reported beside the goals, not as one.
  const Series series[] = {{Shape::Star, "star", {1000, 10000, 100000}},
                           {Shape::Holes, "holes", {1000, 10000, 100000}},
                           {Shape::FivePointStar, "fivepoint", {1000, 10000, 100000}},
                           {Shape::Curve, "curve", {10000, 100000, 1000000}}};
  for (const Series& s : series) {
    for (std::size_t n : s.sizes) {
      const Shape shape = s.shape;
      const std::string ours = std::string("cdt_") + s.name + "_" + SizeName(n), cgal = ours + "_cgal";
      benchmark::RegisterBenchmark(("fracture/" + ours).c_str(), [=](benchmark::State& st) {
        CdtOurs(st, CachedOutline(shape, n), ours);
      })->Unit(benchmark::kMillisecond)->MinTime(0.3);
      benchmark::RegisterBenchmark(("fracture/" + cgal).c_str(), [=](benchmark::State& st) {
        CdtCgal(st, CachedOutline(shape, n), cgal);
        if (shape != Shape::FivePointStar && n <= 100000) Ratio("fracture." + ours + "_vs_cgal", ours, cgal);
        if (shape == Shape::Curve && n == 1000000) {
          Slope("fracture.cdt_slope_curve", "cdt_curve_1e4", "cdt_curve_1e6");
          Slope("fracture.cdt_slope_curve_cgal", "cdt_curve_1e4_cgal", "cdt_curve_1e6_cgal");
        }
      })->Unit(benchmark::kMillisecond)->MinTime(0.3);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// (b) One plane slice of a UV sphere.

const MeshData& Sphere(int triangles) {
  static const MeshData s1e4 = testing::UvSphere(1.0f, 100, 51);    // 10,000 triangles
  static const MeshData s1e5 = testing::UvSphere(1.0f, 400, 126);   // 100,000 triangles
  return triangles == 10000 ? s1e4 : s1e5;
}

struct Plane {
  Vec3 normal, origin;
};

Plane SlicePlane(const MeshData& sphere, bool throughVertices) {
  if (throughVertices) {
    // A ring of the sphere lies exactly in this plane.
    const std::size_t ringStart = (sphere.positions.size() / 2 / 101) * 101;
    return {{0, 1, 0}, sphere.positions[ringStart + 3]};
  }
  return {{0.31f, 0.93f, 0.17f}, {0.013f, -0.021f, 0.037f}};
}

void CheckSlice(const MeshData& source, const FragmentData& piece, const Plane& plane, const SlicedPieces& p,
                const std::string& name) {
  // Every surface triangle kept, none split into more than three.
  const testing::CutTriangleBudget budget = testing::CountCutTriangles(piece, plane.normal, plane.origin, p);
  Check(budget.actualWalls >= static_cast<std::int64_t>(piece.Triangles[0].size() / 3) && budget.actualWalls <= budget.walls,
        name + ": surface triangle count");
  Check(p.topSlice.Triangles[1].size() == p.bottomSlice.Triangles[1].size(), name + ": cap triangle counts differ");
  Check(p.topSlice.Triangles[1].size() / 3 + 2 >= p.topSlice.CutVertices.size(), name + ": cap too small");
  const std::vector<MeshData> meshes{p.topSlice.ToMesh(), p.bottomSlice.ToMesh()};
  for (const MeshData& m : meshes) Check(CheckClosed(m).Watertight(), name + ": piece not closed");
  Check(VolumeError(source, meshes) < 1e-4, name + ": volume not conserved");
}

void SliceOurs(benchmark::State& state, int triangles, bool throughVertices, const std::string& name) {
  const MeshData& sphere = Sphere(triangles);
  const FragmentData piece(sphere);
  const Plane plane = SlicePlane(sphere, throughVertices);
  CheckSlice(sphere, piece, plane, MeshSlicer::Slice(piece, plane.normal, plane.origin, {1, 1}, {0, 0}), name);
  Measure(state, name, [&] {
    benchmark::DoNotOptimize(MeshSlicer::Slice(piece, plane.normal, plane.origin, {1, 1}, {0, 0}));
  });
}

void SliceCgal(benchmark::State& state, int triangles, bool throughVertices, const std::string& name) {
  const MeshData& sphere = Sphere(triangles);
  const bench::cgal::ClipMesh mesh(sphere);
  const Plane p = SlicePlane(sphere, throughVertices);
  const double whole = mesh.Volume();
  // Both halves are clipped, because our slice makes both. Their volumes must add up to the whole
  // within one part in a million.
  const auto check = mesh.ClipBothSides(p.normal.x, p.normal.y, p.normal.z, p.origin.x, p.origin.y, p.origin.z);
  Check(check.closed && std::fabs(check.volumeAbove + check.volumeBelow - whole) < 1e-6 * whole, name + ": CGAL clip");
  Measure(state, name, [&] {
    benchmark::DoNotOptimize(mesh.ClipBothSides(p.normal.x, p.normal.y, p.normal.z, p.origin.x, p.origin.y, p.origin.z));
  });
}

void RegisterSlice() {
  for (int triangles : {10000, 100000}) {
    for (bool through : {false, true}) {
      const std::string ours = std::string("slice_") + (triangles == 10000 ? "1e4" : "1e5") +
                               (through ? "_through_vertices" : "_generic");
      const std::string cgal = ours + "_cgal";
      benchmark::RegisterBenchmark(("fracture/" + ours).c_str(), [=](benchmark::State& s) {
        SliceOurs(s, triangles, through, ours);
      })->Unit(benchmark::kMillisecond)->MinTime(0.3);
      benchmark::RegisterBenchmark(("fracture/" + cgal).c_str(), [=](benchmark::State& s) {
        SliceCgal(s, triangles, through, cgal);
        if (triangles != 100000) return;
        const auto& t = Times();
        const std::string a = "slice_1e5_generic", b = "slice_1e5_through_vertices";
        // All four times exist once the last of these cases has run. With 20 and 25 ms against
        // anchors of 50 and 40 ms the goals are 25 ms and 45 / 90 = 0.5.
        if (t.contains(a) && t.contains(b) && t.contains(a + "_cgal") && t.contains(b + "_cgal")) {
          // The worse of the two planes, and both planes against both anchors.
          Goal("fracture.slice_1e5_ms", std::max(t.at(a), t.at(b)), "ms");
          Goal("fracture.slice_1e5_vs_cgal", (t.at(a) + t.at(b)) / (t.at(a + "_cgal") + t.at(b + "_cgal")), "x");
        }
      })->Unit(benchmark::kMillisecond)->MinTime(0.3);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// (c) Fracture into 10, 50 and 200 pieces.

void FractureOurs(benchmark::State& state, int triangles, int pieces, const std::string& name) {
  const MeshData& sphere = Sphere(triangles);
  FractureOptions options;
  options.fragmentCount = pieces;
  {
    // The same seed is used here and in each timed iteration, so the checked result comes from the
    // same sequence of random numbers as the timed ones.
    SeededRandom random(1234);
    const std::vector<MeshData> f = Fragmenter::Fracture(sphere, options, random);
    Check(f.size() == static_cast<std::size_t>(pieces), name + ": fragment count");
    std::size_t surface = 0, strict = 0;
    for (const MeshData& m : f) {
      const ClosedReport r = CheckClosed(m);
      Check(r.Watertight(), name + ": " + m.name + " not closed");
      strict += r.Closed();
      surface += m.submeshes[0].size() / 3;
    }
    // Pieces closed with every edge used exactly twice; the rest hold a face that lies in a cut
    // plane under the cap laid over it (edges used four times, twice each way).
    state.counters["two_manifold_pieces"] = static_cast<double>(strict);
    // A cut can split a surface triangle but must not lose one, so the count may grow but not
    // fall.
    Check(surface >= sphere.TriangleCount(), name + ": surface triangles lost");
    Check(VolumeError(sphere, f) < 1e-4, name + ": volume not conserved");
  }
  Measure(state, name, [&] {
    SeededRandom random(1234);
    benchmark::DoNotOptimize(Fragmenter::Fracture(sphere, options, random));
  });
}

void FractureCgal(benchmark::State& state, int triangles, int pieces, const std::string& name) {
  const MeshData& sphere = Sphere(triangles);
  const bench::cgal::ClipMesh mesh(sphere);
  const double whole = mesh.Volume();
  // The check sits inside the timed body, so the slow fracture is run once and not twice; the
  // comparison adds next to nothing to the time.
  Measure(state, name, [&] {
    SeededRandom random(1234);
    int failures = 0;
    const double volume = mesh.Fracture(
        pieces,
        [&](double* n) {
          n[0] = random.Range(-1, 1);
          n[1] = random.Range(-1, 1);
          n[2] = random.Range(-1, 1);
        },
        failures);
    Check(failures == 0 && std::fabs(volume - whole) < 1e-6 * whole, name + ": CGAL fracture");
  });
}

void RegisterFracture() {
  for (int triangles : {10000, 100000}) {
    for (int pieces : {10, 50, 200}) {
      const std::string ours =
          std::string("frac") + std::to_string(pieces) + "_" + (triangles == 10000 ? "1e4" : "1e5");
      benchmark::RegisterBenchmark(("fracture/" + ours).c_str(), [=](benchmark::State& s) {
        FractureOurs(s, triangles, pieces, ours);
        if (ours == "frac50_1e4") Goal("fracture.frac50_1e4_ms", Times().at(ours), "ms");
        if (ours == "frac200_1e5") Goal("fracture.frac200_1e5_ms", Times().at(ours), "ms");
      })->Unit(benchmark::kMillisecond)->MinTime(0.3);
    }
  }
  // Repeated plane cuts with CGAL's clip, after ours: a cut costs it a full copy and a robust
  // clip, so only the smaller cases are run (200 pieces take many minutes).
  for (const auto& [triangles, pieces] : {std::pair{10000, 10}, std::pair{10000, 50}, std::pair{100000, 10}}) {
    const std::string name = std::string("frac") + std::to_string(pieces) + "_" +
                             (triangles == 10000 ? "1e4" : "1e5") + "_cgal_clip";
    benchmark::RegisterBenchmark(("fracture/" + name).c_str(), [=](benchmark::State& s) {
      FractureCgal(s, triangles, pieces, name);
    })->Unit(benchmark::kMillisecond)->Iterations(1);
  }
}

/// The sample models (installed with the bench extras) followed by the generated hard cases.
std::vector<testing::NamedMesh> SampleAndHardMeshes() {
  std::vector<testing::NamedMesh> meshes;
#ifdef RUBBLE_SAMPLE_MESH_DIR
  meshes = testing::SampleMeshes(RUBBLE_SAMPLE_MESH_DIR);
#endif
  Check(!meshes.empty(), "sample models missing (scripts/setup bench installs them)");
  for (testing::NamedMesh& m : testing::HardGeneratedMeshes()) meshes.push_back(std::move(m));
  return meshes;
}

// ---------------------------------------------------------------------------------------------
// (d) Closed meshes nobody here wrote, and generated hard cases, at 200 pieces and ten seeds each:
// fragments left open (the goal is none) and the worst cut's volume error.

void RegisterRealCaps() {
  benchmark::RegisterBenchmark("fracture/real_caps_sweep", [](benchmark::State& state) {
    std::vector<testing::NamedMesh> meshes = SampleAndHardMeshes();
    int open = 0, runs = 0, openRuns = 0, collapsed = 0;
    double worst = 0;
    Measure(state, "real_caps_sweep", [&] {
      open = runs = openRuns = collapsed = 0;
      worst = 0;
      for (const testing::NamedMesh& m : meshes) {
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
          const testing::CapSweep r = testing::SweepFracture(m.mesh, 200, seed);
          open += r.openFragments;
          openRuns += r.openFragments > 0;
          collapsed += r.collapsedCapTriangles;
          worst = std::max(worst, r.worstCutVolumeError);
          ++runs;
        }
      }
    });
    state.counters["runs"] = runs;
    state.counters["runs_with_open"] = openRuns;
    state.counters["collapsed_cap_triangles"] = collapsed;
    state.counters["worst_cut_volume_error"] = worst;
    Goal("fracture.real_caps_open", open, "fragments");
  })->Unit(benchmark::kMillisecond)->Iterations(1);
}

// ---------------------------------------------------------------------------------------------
// (e) Triangles against the fewest the same cuts need: the spheres of (c) and the meshes of (d),
// at 50 and 200 pieces. Within a cut, a crossed surface triangle may become three; a cut face
// with n corners that matter and h holes needs n - 2 + 2h in every fragment it ends up in, however
// many later cuts crossed it (testing::CapFaceBudget). The goal figure is the worst mesh.

void RegisterTriangleRatio() {
  benchmark::RegisterBenchmark("fracture/tri_ratio", [](benchmark::State& state) {
    std::vector<testing::NamedMesh> meshes = SampleAndHardMeshes();
    meshes.push_back({"sphere 1e4", Sphere(10000)});
    meshes.push_back({"sphere 1e5", Sphere(100000)});
    double worst = 0, sum = 0;
    std::int64_t triangles = 0, minimum = 0;
    int runs = 0;
    Measure(state, "tri_ratio", [&] {
      worst = sum = 0;
      triangles = minimum = runs = 0;
      for (const testing::NamedMesh& m : meshes) {
        for (const int pieces : {50, 200}) {
          const testing::CapSweep r = testing::SweepFracture(m.mesh, pieces, 1234);
          Check(r.openFragments == 0, m.name + ": open fragments");
          const double ratio = r.TriangleRatio();
          std::fprintf(stderr, "tri_ratio %-24s %3d pieces: %8lld triangles, %8lld needed, ratio %.4f\n", m.name.c_str(),
                       pieces, static_cast<long long>(r.triangles), static_cast<long long>(r.minimumTriangles), ratio);
          worst = std::max(worst, ratio);
          sum += ratio;
          triangles += r.triangles;
          minimum += r.minimumTriangles;
          ++runs;
        }
      }
    });
    state.counters["mean_ratio"] = sum / runs;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["needed"] = static_cast<double>(minimum);
    Goal("fracture.tri_ratio", worst, "ratio");
  })->Unit(benchmark::kMillisecond)->Iterations(1);
}

const bool kRegistered = [] {
  RegisterCdt();
  RegisterSlice();
  RegisterFracture();
  RegisterRealCaps();
  RegisterTriangleRatio();
  return true;
}();

}  // namespace
}  // namespace rubble::fracture

RUBBLE_BENCH_MAIN()
