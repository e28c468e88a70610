/*
 * Supplies closed meshes, read from OFF files or generated, and measures how well they survive
 * being fractured. The sweep cuts the oldest piece in a queue until there are enough pieces,
 * comparing each new cap's volume with a fan over the cut outline, then checks the remaining
 * pieces for closure and total volume. All volumes in a sweep are taken about one reference point,
 * the centre of the mesh's stored bounds, so those bounds must be current before it starts.
 * Loading reports failure as a mesh without positions, which the sample list leaves out.
 */
#include "fracture/real_meshes.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <algorithm>
#include <deque>

#include "fracture/fragmenter.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_slicer.h"
#include "fracture/random_source.h"
#include "fracture/test_meshes.h"
#include "fracture/tolerance.h"

namespace rubble::fracture::testing {
namespace {

// Next token that is not part of a comment.
bool NextToken(std::istream& in, std::string& token) {
  // Extraction skips white space and never yields an empty token, so token[0] exists. A '#' counts
  // only at the start of a token and drops the rest of its line.
  while (in >> token) {
    if (token[0] != '#') return true;
    std::string rest;
    std::getline(in, rest);
  }
  return false;
}

constexpr float kTau = 6.28318530718f;

// Flat disc (a prism of small height) with many corners on its rim.
MeshData Disc(int corners, float radius, float height) {
  std::vector<Vec2> outline;
  for (int i = 0; i < corners; ++i) {
    // The angle stops one step short of a full turn, so the first corner is not repeated. With 600
    // corners and radius 50 the rim edges are about 0.52 long.
    const float a = kTau * static_cast<float>(i) / static_cast<float>(corners);
    outline.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return Prism(outline, 0, height);
}

// Thin plate whose top and bottom are fine grids (many coplanar triangles, long straight cuts).
MeshData ThinPlate(int cells, float size, float thickness) {
  MeshData m;
  m.submeshes.resize(1);
  auto add = [&](Vec3 p, Vec3 n) {
    m.positions.push_back(p), m.normals.push_back(n), m.uvs.emplace_back(p.x, p.z);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
  };
  const float h = size / static_cast<float>(cells);
  // Shared grid vertices on each face, so the faces are closed among themselves.
  for (int face = 0; face < 2; ++face) {
    const float y = face == 0 ? thickness : 0.0f;
    const Vec3 n(0, face == 0 ? 1.0f : -1.0f, 0);
    const std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
    for (int j = 0; j <= cells; ++j) {
      for (int i = 0; i <= cells; ++i) add({static_cast<float>(i) * h, y, static_cast<float>(j) * h}, n);
    }
    // Row-major index into one face's grid: with 24 cells a row holds 25 vertices, so at(2, 1) is
    // base + 27.
    auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
      for (int i = 0; i < cells; ++i) {
        const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        if (face == 0) {
          // Wound so that (d - a) x (c - a) points to +y; the bottom face uses the opposite turn
          // to point to -y.
          m.submeshes[0].insert(m.submeshes[0].end(), {a, d, c, a, c, b});
        } else {
          m.submeshes[0].insert(m.submeshes[0].end(), {a, b, c, a, c, d});
        }
      }
    }
  }
  // Side walls: one strip per side over the rim vertices of both grids.
  const std::uint32_t top = 0, bottom = static_cast<std::uint32_t>((cells + 1) * (cells + 1));
  auto idx = [&](std::uint32_t base, int i, int j) { return base + static_cast<std::uint32_t>(j * (cells + 1) + i); };
  std::vector<std::pair<int, int>> rim;
  // Each run stops before its last corner, which the next run adds, so every rim vertex appears
  // once (4 * cells in all) and the modulo below closes the loop.
  for (int i = 0; i < cells; ++i) rim.emplace_back(i, 0);
  for (int j = 0; j < cells; ++j) rim.emplace_back(cells, j);
  for (int i = cells; i > 0; --i) rim.emplace_back(i, cells);
  for (int j = cells; j > 0; --j) rim.emplace_back(0, j);
  for (std::size_t k = 0; k < rim.size(); ++k) {
    const auto [i0, j0] = rim[k];
    const auto [i1, j1] = rim[(k + 1) % rim.size()];
    const std::uint32_t t0 = idx(top, i0, j0), t1 = idx(top, i1, j1), b0 = idx(bottom, i0, j0), b1 = idx(bottom, i1, j1);
    // Walls reuse the grid vertices and run t0 to t1, against the direction of the top face's own
    // edge. That pairs every rim edge with its reverse, which a closed mesh needs.
    m.submeshes[0].insert(m.submeshes[0].end(), {t0, t1, b1, t0, b1, b0});
  }
  m.RecalculateBounds();
  return m;
}

// Signed volume of the triangles about a reference point, in double precision; keep(t) picks the
// triangles (sub-mesh, first index in it).
template <typename Keep>
double SignedVolume(const MeshData& m, Vec3 ref, Keep keep) {
  // Sums signed tetrahedra from ref to each triangle. For a closed mesh ref cancels out, but a
  // partial sum depends on it, so sums to be combined or compared must share the same ref.
  double sum = 0;
  for (std::size_t s = 0; s < m.submeshes.size(); ++s) {
    const auto& sub = m.submeshes[s];
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      if (!keep(s, i)) continue;
      const Vec3 a = m.positions[sub[i]] - ref, b = m.positions[sub[i + 1]] - ref, c = m.positions[sub[i + 2]] - ref;
      const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z, cx = c.x, cy = c.y, cz = c.z;
      sum += (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6.0;
    }
  }
  return sum;
}

double Tetra(Vec3 o, Vec3 a, Vec3 b, Vec3 ref) {
  const Vec3 p = o - ref, q = a - ref, r = b - ref;
  const double ax = p.x, ay = p.y, az = p.z, bx = q.x, by = q.y, bz = q.z, cx = r.x, cy = r.y, cz = r.z;
  return (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6.0;
}

int CollapsedCapTriangles(const FragmentData& piece) {
  // Cap indices run on from Vertices into CutVertices: with 10 vertices, index 12 is
  // CutVertices[2]. Only the latest cut's corners lie in that second range.
  const auto& caps = piece.Triangles[1];
  const std::int32_t firstCut = static_cast<std::int32_t>(piece.Vertices.size());
  auto at = [&](std::int32_t i) { return piece.CutVertices[static_cast<std::size_t>(i - firstCut)].position; };
  int count = 0;
  for (std::size_t i = 0; i + 2 < caps.size(); i += 3) {
    if (caps[i] < firstCut || caps[i + 1] < firstCut || caps[i + 2] < firstCut) continue;  // an older cap
    const Vec3 a = at(caps[i]), b = at(caps[i + 1]), c = at(caps[i + 2]);
    if (SamePosition(a, b) || SamePosition(b, c) || SamePosition(c, a)) ++count;
  }
  return count;
}

// The piece's volume with its new cap replaced by a fan over the outline (reversed for the
// bottom piece), against its volume as built.
double CutVolumeDeviation(const FragmentData& piece, const FragmentData& top, bool reversed, Vec3 ref) {
  const MeshData m = piece.ToMesh();
  const std::uint32_t firstCut = static_cast<std::uint32_t>(piece.Vertices.size());
  const double built = SignedVolume(m, ref, [](std::size_t, std::size_t) { return true; });
  // Leaves out the new cap, which is the sub-mesh 1 triangles with all three corners among the cut
  // vertices. Walls and older caps stay in.
  double exact = SignedVolume(m, ref, [&](std::size_t s, std::size_t i) {
    const auto& sub = m.submeshes[s];
    return !(s == 1 && sub[i] >= firstCut && sub[i + 1] >= firstCut && sub[i + 2] >= firstCut);
  });
  // The outline edges come from the top piece for both sides, so the two pieces must list their
  // cut vertices in the same order. Without the fan, the result is the volume share of the new cap
  // itself.
  if (!piece.CutVertices.empty() && top.CutVertices.size() == piece.CutVertices.size()) {
    // Any cut vertex can serve as the fan's centre: in a flat closed outline, triangles turned the
    // other way subtract, so concave parts and holes come out right.
    const Vec3 o = piece.CutVertices[0].position;
    for (const EdgeConstraint& e : top.Constraints) {
      if (e.v1 == e.v2) continue;
      const Vec3 a = piece.CutVertices[static_cast<std::size_t>(e.v1)].position;
      const Vec3 b = piece.CutVertices[static_cast<std::size_t>(e.v2)].position;
      // The bottom piece's cap faces the other way, so swapping a and b flips the sign.
      exact += reversed ? Tetra(o, b, a, ref) : Tetra(o, a, b, ref);
    }
  }
  return std::fabs(built - exact);
}

}  // namespace

CapSweep SweepFracture(const MeshData& mesh, int pieces, std::uint32_t seed) {
  CapSweep out;
  const Vec3 ref = mesh.bounds.center;
  // Every error is divided by this, so the mesh must enclose some volume. The fragments' sum below
  // keeps its sign, so the mesh must also be wound outwards.
  const double whole = std::fabs(SignedVolume(mesh, ref, [](std::size_t, std::size_t) { return true; }));
  FractureOptions options;
  options.fragmentCount = pieces;
  SeededRandom random(seed);
  std::deque<FragmentData> queue;
  queue.emplace_back(mesh);
  // Each pass takes one piece and adds two, so 24 pieces need 23 cuts.
  while (static_cast<int>(queue.size()) < pieces) {
    FragmentData piece = std::move(queue.front());
    queue.pop_front();
    // The cut plane passes through Bounds.center, so the bounds must be refreshed first.
    piece.CalculateBounds();
    const Vec3 normal = Fragmenter::RandomCutNormal(options, random);
    SlicedPieces cut = MeshSlicer::Slice(piece, normal, piece.Bounds.center, {1, 1}, {0, 0});
    // Both slices are measured here because they are moved into the queue below.
    const double top = CutVolumeDeviation(cut.topSlice, cut.topSlice, false, ref);
    const double bottom = CutVolumeDeviation(cut.bottomSlice, cut.topSlice, true, ref);
    out.worstCutVolumeError = std::max({out.worstCutVolumeError, top / whole, bottom / whole});
    out.collapsedCapTriangles += CollapsedCapTriangles(cut.topSlice) + CollapsedCapTriangles(cut.bottomSlice);
    queue.push_back(std::move(cut.topSlice));
    queue.push_back(std::move(cut.bottomSlice));
  }
  double sum = 0;
  for (const FragmentData& piece : queue) {
    const MeshData m = piece.ToMesh();
    // A slice left empty by a cut still counted towards the loop's target, so out.fragments can be
    // lower than pieces.
    if (m.positions.empty()) continue;
    ++out.fragments;
    const ClosedReport r = CheckClosed(m);
    if (!r.Watertight()) ++out.openFragments;
    sum += SignedVolume(m, ref, [](std::size_t, std::size_t) { return true; });
  }
  // Gains and losses of different fragments can offset each other here; the worst cut error shows
  // them singly.
  out.totalVolumeError = std::fabs(sum - whole) / whole;
  return out;
}

MeshData ReadOff(const std::string& path) {
  std::ifstream in(path);
  MeshData m;
  std::string token;
  // Matching part of the token also admits prefixed headers such as COFF. A file that cannot be
  // opened fails here too, as no token can be read.
  if (!NextToken(in, token) || token.find("OFF") == std::string::npos) return {};
  std::size_t nv = 0, nf = 0, ne = 0;
  if (!(NextToken(in, token))) return {};
  nv = std::stoul(token);
  // The edge count is read only to step past it.
  if (!(in >> nf >> ne)) return {};
  m.submeshes.resize(1);
  for (std::size_t i = 0; i < nv; ++i) {
    float x, y, z;
    if (!(in >> x >> y >> z)) return {};
    std::string rest;
    std::getline(in, rest);  // colours and the like
    m.positions.emplace_back(x, y, z);
  }
  for (std::size_t f = 0; f < nf; ++f) {
    std::size_t k;
    if (!(in >> k)) return {};
    std::vector<std::uint32_t> poly(k);
    for (auto& v : poly) {
      // The range check keeps bad indices out of the mesh, where the normals are later computed
      // through them.
      if (!(in >> v) || v >= nv) return {};
    }
    std::string rest;
    std::getline(in, rest);
    // A fan from the first corner: five corners give 0 1 2, 0 2 3 and 0 3 4, and fewer than three
    // give nothing.
    for (std::size_t i = 1; i + 1 < k; ++i) m.submeshes[0].insert(m.submeshes[0].end(), {poly[0], poly[i], poly[i + 1]});
  }
  m.uvs.assign(m.positions.size(), Vec2(0, 0));
  m.RecalculateNormals();
  m.RecalculateBounds();
  return m;
}

const std::vector<std::string>& SampleMeshNames() {
  // CAD parts, a scanned bone, an animal and high-genus solids; all closed.
  static const std::vector<std::string> names = {"pinion_small.off", "rotor_small.off", "femur.off", "knot1.off",
                                                 "bull.off", "cactus.off", "joint.off", "spool.off", "anchor.off", "handle.off"};
  return names;
}

std::vector<NamedMesh> SampleMeshes(const std::string& folder) {
  std::vector<NamedMesh> out;
  if (folder.empty()) return out;
  for (const std::string& name : SampleMeshNames()) {
    // A missing or unreadable file yields no positions and is skipped, so a partial set of models
    // still works.
    MeshData m = ReadOff(folder + "/" + name);
    if (!m.positions.empty()) out.push_back({name, std::move(m)});
  }
  // A CAD part in millimetres, away from the origin, as such parts come out of their tools.
  if (!out.empty()) out.push_back({"pinion in millimetres", Transformed(out[0].mesh, 1000.0f, {2500, -1200, 800})});
  return out;
}

MeshData Transformed(MeshData mesh, float scale, Vec3 offset) {
  // Scaling comes before the move: (1, 0, 0) with scale 40 and offset (1200, -800, 350) lands on
  // (1240, -800, 350). Normals stay as they are, since a positive uniform scale and a shift keep
  // directions.
  for (Vec3& p : mesh.positions) p = p * scale + offset;
  mesh.RecalculateBounds();
  return mesh;
}

std::vector<NamedMesh> HardGeneratedMeshes() {
  std::vector<NamedMesh> out;
  // Millimetre units, far from the origin: float steps of the coordinates near the weld tolerance.
  out.push_back({"torus in millimetres", Transformed(Torus(1.0f, 0.3f, 48, 24), 40.0f, {1200, -800, 350})});
  // At coordinates around 3000, neighbouring floats are about 0.00024 apart.
  out.push_back({"sphere in millimetres", Transformed(UvSphere(1.0f, 40, 21), 25.0f, {-3000, 150, 2200})});
  // A tiny part: features near the absolute weld tolerance.
  out.push_back({"thin plate", ThinPlate(24, 100.0f, 0.5f)});
  // The grazing-cut test finds this mesh by its name, so renaming it makes that test fail.
  out.push_back({"flat disc", Disc(600, 50.0f, 0.2f)});
  out.push_back({"city block", CityBlock()});
  return out;
}

}  // namespace rubble::fracture::testing
