/*
 * Builds and loads closed test meshes, fractures them with the real slicer and measures how sound
 * and how economical the result is. Meshes come from ReadOff or from the generators; SweepFracture
 * then cuts pieces from a queue until enough exist. After each cut it compares volume and triangle
 * counts with values worked out independently from the cap outline, and at the end it checks the
 * finished fragments for closure and total volume. The measurements tell a new cap from older ones
 * by vertex index: cut vertices are numbered after the piece's own vertices. Loop tracing over
 * directed edges is shared by the per-cut and the per-fragment triangle budgets.
 */
#include "fracture/real_meshes.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <algorithm>
#include <deque>
#include <map>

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
  while (in >> token) {
    // Only a token that starts with # opens a comment; the rest of its line is discarded and the
    // search goes on with the next line.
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
  // The last corner stops one step short of a full turn, so the first corner is not repeated as a
  // zero-length edge.
  for (int i = 0; i < corners; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(corners);
    outline.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return Prism(outline, 0, height);
}

// Thin plate whose top and bottom are fine grids (many coplanar triangles, long straight cuts).
MeshData ThinPlate(int cells, float size, float thickness) {
  MeshData m;
  m.submeshes.resize(1);
  // Appends one vertex and returns its index; positions, normals and uvs grow together so that one
  // index fits all three.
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
    // Row-major index within the current face's grid: with 24 cells a row holds 25 vertices, so
    // (2, 1) is base + 27.
    auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
      for (int i = 0; i < cells; ++i) {
        const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        // Winding follows the face normal: a, d, c turns towards +y for the top, and the bottom
        // uses the opposite order to face -y. Swapping either would turn that face inside out and
        // make its rim edges run the same way as the wall edges.
        if (face == 0) {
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
  // Walks the rim once around, each side leaving out its end corner because the next side starts
  // there. That gives 4 * cells distinct points, 96 for 24 cells, and the modulo below closes the
  // ring.
  std::vector<std::pair<int, int>> rim;
  for (int i = 0; i < cells; ++i) rim.emplace_back(i, 0);
  for (int j = 0; j < cells; ++j) rim.emplace_back(cells, j);
  for (int i = cells; i > 0; --i) rim.emplace_back(i, cells);
  for (int j = cells; j > 0; --j) rim.emplace_back(0, j);
  for (std::size_t k = 0; k < rim.size(); ++k) {
    const auto [i0, j0] = rim[k];
    const auto [i1, j1] = rim[(k + 1) % rim.size()];
    const std::uint32_t t0 = idx(top, i0, j0), t1 = idx(top, i1, j1), b0 = idx(bottom, i0, j0), b1 = idx(bottom, i1, j1);
    // The walls reuse the grid vertices, so they join both faces by index without any welding. The
    // edge t0 to t1 runs against the same edge in the top face, which keeps the mesh consistently
    // oriented and the wall facing outwards.
    m.submeshes[0].insert(m.submeshes[0].end(), {t0, t1, b1, t0, b1, b0});
  }
  m.RecalculateBounds();
  return m;
}

// Signed volume of the triangles about a reference point, in double precision; keep(t) picks the
// triangles (sub-mesh, first index in it).
template <typename Keep>
double SignedVolume(const MeshData& m, Vec3 ref, Keep keep) {
  // Each triangle adds the signed tetrahedron it spans with ref, a sixth of the triple product.
  // For a closed mesh the choice of ref cancels out; one near the mesh keeps the terms small and
  // limits rounding when the coordinates are large.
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

// Signed volume of the tetrahedron from ref to triangle o, a, b, with the same formula and sign as
// SignedVolume so that the two can be added.
double Tetra(Vec3 o, Vec3 a, Vec3 b, Vec3 ref) {
  const Vec3 p = o - ref, q = a - ref, r = b - ref;
  const double ax = p.x, ay = p.y, az = p.z, bx = q.x, by = q.y, bz = q.z, cx = r.x, cy = r.y, cz = r.z;
  return (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6.0;
}

int CollapsedCapTriangles(const FragmentData& piece) {
  const auto& caps = piece.Triangles[1];
  // Triangle indices run through Vertices first and then CutVertices: with 100 vertices, index 103
  // means CutVertices[3].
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

// The piece's volume with its new cap replaced by a fan over its outline, against its volume as
// built.
double CutVolumeDeviation(const FragmentData& piece, Vec3 ref) {
  const MeshData m = piece.ToMesh();
  const std::uint32_t firstCut = static_cast<std::uint32_t>(piece.Vertices.size());
  const double built = SignedVolume(m, ref, [](std::size_t, std::size_t) { return true; });
  // Leaves out the triangles of sub-mesh 1 whose three corners are all cut vertices, which is the
  // new cap. Walls and older caps stay in. This relies on ToMesh keeping the piece's index order.
  double exact = SignedVolume(m, ref, [&](std::size_t s, std::size_t i) {
    const auto& sub = m.submeshes[s];
    return !(s == 1 && sub[i] >= firstCut && sub[i + 1] >= firstCut && sub[i + 2] >= firstCut);
  });
  if (!piece.CutVertices.empty()) {
    // Any point in the cut plane can be the fan's apex. Fan triangles that fall outside a concave
    // outline or inside a hole carry the opposite sign and cancel, so no triangulation is needed;
    // the constraints must run in the cap's winding direction for this to hold.
    const Vec3 o = piece.CutVertices[0].position;
    for (const EdgeConstraint& e : piece.Constraints) {
      if (e.v1 == e.v2) continue;
      const Vec3 a = piece.CutVertices[static_cast<std::size_t>(e.v1)].position;
      const Vec3 b = piece.CutVertices[static_cast<std::size_t>(e.v2)].position;
      exact += Tetra(o, a, b, ref);
    }
  }
  return std::fabs(built - exact);
}

// Triangles of the piece's newest cap: those with every corner among its cut vertices.
std::int64_t NewCapTriangles(const FragmentData& piece) {
  const auto& caps = piece.Triangles[1];
  const std::int32_t firstCut = static_cast<std::int32_t>(piece.Vertices.size());
  std::int64_t count = 0;
  for (std::size_t i = 0; i + 2 < caps.size(); i += 3) {
    count += caps[i] >= firstCut && caps[i + 1] >= firstCut && caps[i + 2] >= firstCut;
  }
  return count;
}

// Closed loops of directed edges (a corner shared by two loops counts in each); chains that do
// not close are left out.
std::vector<std::vector<std::int32_t>> TraceLoops(const std::vector<std::pair<std::int32_t, std::int32_t>>& edges) {
  // Outgoing targets by start vertex. Each edge is removed when it is walked, so no edge is used
  // twice and the walk ends.
  std::map<std::int32_t, std::vector<std::int32_t>> out;
  for (const auto& [a, b] : edges) out[a].push_back(b);
  std::vector<std::vector<std::int32_t>> loops;
  for (auto& [start, targets] : out) {
    while (!targets.empty()) {
      std::vector<std::int32_t> path{start};
      for (;;) {
        auto it = out.find(path.back());
        // A dead end: the edges still on the path belong to no loop and are dropped with it.
        if (it == out.end() || it->second.empty()) break;
        const std::int32_t w = it->second.back();
        it->second.pop_back();
        // The path holds distinct vertices, so meeting one again closes a loop from that vertex
        // on. On the path 1, 2, 3, 4 an edge back to 2 yields the loop 2, 3, 4.
        const auto seen = std::find(path.begin(), path.end(), w);
        if (seen == path.end()) {
          path.push_back(w);
          continue;
        }
        loops.emplace_back(seen, path.end());
        // Keeps the vertex where the loop closed and walks on from there. In the example the path
        // becomes 1, 2, and edges 2 to 5 and 5 to 1 then give a second loop 1, 2, 5.
        path.erase(seen + 1, path.end());
        if (path.size() == 1 && out[path[0]].empty()) break;
      }
    }
  }
  return loops;
}

// Edges with those that run both ways removed and zero-length ones dropped.
std::vector<std::pair<std::int32_t, std::int32_t>> NetEdges(const std::vector<std::pair<std::int32_t, std::int32_t>>& edges) {
  std::map<std::pair<std::int32_t, std::int32_t>, int> net;
  for (const auto& [a, b] : edges) {
    if (a == b) continue;
    // Each undirected edge keeps one signed count, positive for low to high index. Two edges 3 to
    // 7 and one 7 to 3 net to +1, so a single 3 to 7 comes out.
    net[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (const auto& [k, c] : net) {
    for (int i = 0; i < std::abs(c); ++i) out.push_back(c > 0 ? k : std::pair{k.second, k.first});
  }
  return out;
}

// n - 2k + 2h for the outline of the piece's newest cap, each loop an outline or a hole by its
// winding about the cap's outward normal.
std::int64_t CapBudget(const FragmentData& piece, Vec3 outward) {
  std::vector<std::pair<std::int32_t, std::int32_t>> edges;
  for (const EdgeConstraint& e : piece.Constraints) edges.emplace_back(e.v1, e.v2);
  // Constraint ends index CutVertices directly, without the offset that triangle indices carry.
  auto at = [&](std::int32_t i) { return piece.CutVertices[static_cast<std::size_t>(i)].position; };
  std::int64_t budget = 0;
  for (const std::vector<std::int32_t>& loop : TraceLoops(NetEdges(edges))) {
    // A loop of two corners encloses no area and needs no triangles.
    if (loop.size() < 3) continue;
    Vec3 area;
    // Over a closed loop the cross products sum to twice its area vector wherever the origin lies,
    // and concave corners need no special care.
    for (std::size_t i = 0; i < loop.size(); ++i) area += Vec3::Cross(at(loop[i]), at(loop[(i + 1) % loop.size()]));
    // An outline costs its corners minus 2, a hole its corners plus 2. A square with a triangular
    // hole needs (4 - 2) + (3 + 2) = 7 triangles.
    budget += static_cast<std::int64_t>(loop.size()) + (Vec3::Dot(area, outward) >= 0 ? -2 : 2);
  }
  return budget;
}

}  // namespace

CutTriangleBudget CountCutTriangles(const FragmentData& source, Vec3 normal, Vec3 origin, const SlicedPieces& cut) {
  CutTriangleBudget b;
  const double len = std::sqrt(static_cast<double>(normal.x) * normal.x + static_cast<double>(normal.y) * normal.y +
                               static_cast<double>(normal.z) * normal.z);
  // Side of the plane for a source vertex: 1, -1, or 0 when it lies within 1e-5 of it. The
  // distance is divided by the normal's length, so normal need not be a unit vector.
  auto side = [&](std::int32_t i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const Vec3 p = k < source.Vertices.size() ? source.Vertices[k].position
                                              : source.CutVertices[k - source.Vertices.size()].position;
    // Without a direction there is no plane; all corners then count as on one side and no triangle
    // as crossed.
    if (len == 0) return 1;
    const double d = (static_cast<double>(normal.x) * (static_cast<double>(p.x) - origin.x) +
                      static_cast<double>(normal.y) * (static_cast<double>(p.y) - origin.y) +
                      static_cast<double>(normal.z) * (static_cast<double>(p.z) - origin.z)) / len;
    return d > 1e-5 ? 1 : (d < -1e-5 ? -1 : 0);
  };
  const auto& tris = source.Triangles[0];
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const int a = side(tris[i]), c = side(tris[i + 1]), d = side(tris[i + 2]);
    const bool above = a > 0 || c > 0 || d > 0, below = a < 0 || c < 0 || d < 0;
    // A crossed triangle becomes a triangle and a quad, three in all, or two triangles when the
    // plane runs through a corner. Triangles that merely touch the plane have corners on one side
    // at most and count as one.
    b.walls += above && below ? ((a == 0 || c == 0 || d == 0) ? 2 : 3) : 1;
  }
  // Each cap faces away from its own piece, so the two slices get opposite outward directions;
  // mixing them up would count outlines as holes.
  b.caps = CapBudget(cut.topSlice, -normal) + CapBudget(cut.bottomSlice, normal);
  b.actualCaps = NewCapTriangles(cut.topSlice) + NewCapTriangles(cut.bottomSlice);
  b.actualWalls = static_cast<std::int64_t>(cut.topSlice.Triangles[0].size() + cut.bottomSlice.Triangles[0].size()) / 3;
  return b;
}

std::int64_t CapFaceBudget(const MeshData& m) {
  if (m.submeshes.size() < 2) return 0;
  // The ids serve as vertex identities and also as indices into positions further down.
  const std::vector<std::int32_t> id = WeldExactPositions(m.positions);
  const auto& caps = m.submeshes[1];
  const std::size_t n = caps.size() / 3;
  // Takes the triangle's direction from its first corner's normal. A missing normal gives the zero
  // vector, whose dot product of 0 never passes the joining test.
  auto dir = [&](std::size_t t) {
    const std::size_t v = caps[3 * t];
    return v < m.normals.size() ? m.normals[v].Normalized() : Vec3{};
  };
  // Faces: cut-face triangles joined across shared edges when they face the same way.
  std::vector<std::size_t> parent(n);
  // Union-find over the cap triangles: every triangle starts as its own face, and find returns the
  // root that stands for its face, shortening the chain as it goes.
  for (std::size_t t = 0; t < n; ++t) parent[t] = t;
  auto find = [&](std::size_t t) {
    while (parent[t] != t) t = parent[t] = parent[parent[t]];
    return t;
  };
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::size_t>> byEdge;
  for (std::size_t t = 0; t < n; ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int32_t a = id[caps[3 * t + k]], b = id[caps[3 * t + (k + 1) % 3]];
      byEdge[{std::min(a, b), std::max(a, b)}].push_back(t);
    }
  }
  for (const auto& [e, ts] : byEdge) {
    for (std::size_t i = 1; i < ts.size(); ++i) {
      // Joins directions less than about 0.8 degrees apart (cosine above 0.9999). Triangles facing
      // opposite ways stay separate faces even when they share an edge.
      if (Vec3::Dot(dir(ts[0]), dir(ts[i])) > 1 - 1e-4f) parent[find(ts[i])] = find(ts[0]);
    }
  }
  // Per welded vertex: does a wall use it, and how many faces meet there.
  std::vector<std::uint8_t> onWall(m.positions.size(), 0);
  for (const std::uint32_t v : m.submeshes[0]) onWall[static_cast<std::size_t>(id[v])] = 1;
  std::map<std::int32_t, std::vector<std::size_t>> facesAt;
  // Directed edges by face root. Edges inside a face run once each way and cancel in NetEdges,
  // which leaves the face's outlines and holes.
  std::map<std::size_t, std::vector<std::pair<std::int32_t, std::int32_t>>> edgesOf;
  for (std::size_t t = 0; t < n; ++t) {
    const std::size_t f = find(t);
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int32_t a = id[caps[3 * t + k]], b = id[caps[3 * t + (k + 1) % 3]];
      edgesOf[f].emplace_back(a, b);
      // Lists each face once per vertex, however many of its triangles meet there, so the size is
      // a count of distinct faces.
      auto& at = facesAt[a];
      if (std::find(at.begin(), at.end(), f) == at.end()) at.push_back(f);
    }
  }
  std::int64_t budget = 0;
  for (const auto& [f, edges] : edgesOf) {
    const Vec3 normal = dir(f);
    for (const std::vector<std::int32_t>& loop : TraceLoops(NetEdges(edges))) {
      std::int64_t corners = 0;
      Vec3 area;
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const std::int32_t v = loop[i];
        const Vec3 p = m.positions[static_cast<std::size_t>(loop[(i + loop.size() - 1) % loop.size()])];
        const Vec3 q = m.positions[static_cast<std::size_t>(v)];
        const Vec3 r = m.positions[static_cast<std::size_t>(loop[(i + 1) % loop.size()])];
        area += Vec3::Cross(q, r);
        const Vec3 d1 = q - p, d2 = r - q;
        // Compares the sine of the turning angle with 1e-4; scaling by both edge lengths makes the
        // test independent of the mesh's size.
        const bool turns = Vec3::Cross(d1, d2).Length() > 1e-4f * d1.Length() * d2.Length();
        // Counts only corners that matter. A square face with one extra point in the middle of a
        // side, where just one other cap face meets it, has 5 loop points but 4 corners and a
        // budget of 2.
        corners += turns || onWall[static_cast<std::size_t>(v)] || facesAt[v].size() >= 3;
      }
      // Fewer than three corners means the outline has collapsed to a line, which needs no
      // triangles.
      if (corners < 3) continue;
      budget += corners + (Vec3::Dot(area, normal) >= 0 ? -2 : 2);
    }
  }
  return budget;
}

CapSweep SweepFracture(const MeshData& mesh, int pieces, std::uint32_t seed) {
  CapSweep out;
  // One reference point for the whole mesh and all pieces, so that their signed volumes can be
  // compared and added.
  const Vec3 ref = mesh.bounds.center;
  const double whole = std::fabs(SignedVolume(mesh, ref, [](std::size_t, std::size_t) { return true; }));
  FractureOptions options;
  options.fragmentCount = pieces;
  SeededRandom random(seed);
  std::deque<FragmentData> queue;
  queue.emplace_back(mesh);
  // Each cut takes one piece and puts back two, so 40 pieces take 39 cuts. An empty slice also
  // counts towards the number here, though not among the fragments below.
  while (static_cast<int>(queue.size()) < pieces) {
    FragmentData piece = std::move(queue.front());
    queue.pop_front();
    // The cut goes through the centre of the piece's bounds, so these must be current before
    // slicing.
    piece.CalculateBounds();
    const Vec3 normal = Fragmenter::RandomCutNormal(options, random);
    SlicedPieces cut = MeshSlicer::Slice(piece, normal, piece.Bounds.center, {1, 1}, {0, 0});
    // All measurements of a cut come before its slices are moved into the queue, where later cuts
    // would change what counts as the new cap.
    const double top = CutVolumeDeviation(cut.topSlice, ref);
    const double bottom = CutVolumeDeviation(cut.bottomSlice, ref);
    out.worstCutVolumeError = std::max({out.worstCutVolumeError, top / whole, bottom / whole});
    out.collapsedCapTriangles += CollapsedCapTriangles(cut.topSlice) + CollapsedCapTriangles(cut.bottomSlice);
    const CutTriangleBudget budget = CountCutTriangles(piece, normal, piece.Bounds.center, cut);
    out.wallExcess += budget.actualWalls - budget.walls;
    out.capExcess += budget.actualCaps - budget.caps;
    queue.push_back(std::move(cut.topSlice));
    queue.push_back(std::move(cut.bottomSlice));
  }
  double sum = 0;
  for (const FragmentData& piece : queue) {
    const MeshData m = piece.ToMesh();
    // A cut that left one side empty produced no fragment, so it is not counted or checked.
    if (m.positions.empty()) continue;
    ++out.fragments;
    const ClosedReport r = CheckClosed(m);
    if (!r.Watertight()) ++out.openFragments;
    // Checked apart from the tolerant weld above, which can merge vertices that differ slightly
    // and so hide cracks that exact positions reveal.
    if (!CheckClosed(m, PositionWeld::Exact).Closed()) ++out.nonManifoldFragments;
    out.triangles += static_cast<std::int64_t>(m.TriangleCount());
    out.wallTriangles += static_cast<std::int64_t>(m.submeshes[0].size() / 3);
    out.capTriangles += static_cast<std::int64_t>(m.submeshes.size() > 1 ? m.submeshes[1].size() / 3 : 0);
    // Measured on the finished fragment rather than summed from the cuts, because later cuts
    // divide earlier caps. For that reason capExcess does not enter minimumTriangles.
    out.minimumCapTriangles += CapFaceBudget(m);
    sum += SignedVolume(m, ref, [](std::size_t, std::size_t) { return true; });
  }
  // The two caps of a cut cover the same area facing opposite ways, so their contributions cancel
  // and the pieces should add up to the source's volume.
  out.totalVolumeError = std::fabs(sum - whole) / whole;
  // Wall triangles each cut added beyond its budget stay in the fragments (later cuts split them
  // again, counted as if they were needed).
  out.minimumTriangles = out.wallTriangles - out.wallExcess + out.minimumCapTriangles;
  return out;
}

MeshData ReadOff(const std::string& path) {
  std::ifstream in(path);
  MeshData m;
  std::string token;
  // The search for OFF inside the token also accepts prefixed headers such as COFF; their extra
  // values per vertex are dropped with the rest of the line.
  if (!NextToken(in, token) || token.find("OFF") == std::string::npos) return {};
  std::size_t nv = 0, nf = 0, ne = 0;
  // Comments may stand before the vertex count. From the face count on, numbers are read directly,
  // and text in their place ends the read with an empty mesh.
  if (!(NextToken(in, token))) return {};
  nv = std::stoul(token);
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
      // Rejects an index beyond the vertices read, since the indices are used on positions without
      // another check.
      if (!(in >> v) || v >= nv) return {};
    }
    std::string rest;
    std::getline(in, rest);
    // A fan from the first corner: five corners give three triangles, fewer than three give none.
    // It matches the polygon's shape when that is convex. Writing i + 1 < k avoids the unsigned
    // wrap of k - 2 for small k.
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
    MeshData m = ReadOff(folder + "/" + name);
    // A file that is missing or cannot be parsed as expected comes back empty and is left out, so
    // a partly installed set still yields the rest.
    if (!m.positions.empty()) out.push_back({name, std::move(m)});
  }
  // A CAD part in millimetres, away from the origin, as such parts come out of their tools.
  if (!out.empty()) out.push_back({"pinion in millimetres", Transformed(out[0].mesh, 1000.0f, {2500, -1200, 800})});
  return out;
}

MeshData Transformed(MeshData mesh, float scale, Vec3 offset) {
  // Normals are left alone because uniform scaling and moving keep directions. This needs a
  // positive scale: a negative one would mirror the mesh and turn its winding inside out.
  for (Vec3& p : mesh.positions) p = p * scale + offset;
  // SweepFracture takes its reference point from these bounds, so they have to follow the moved
  // positions.
  mesh.RecalculateBounds();
  return mesh;
}

std::vector<NamedMesh> HardGeneratedMeshes() {
  std::vector<NamedMesh> out;
  // Millimetre units, far from the origin: float steps of the coordinates near the weld tolerance.
  out.push_back({"torus in millimetres", Transformed(Torus(1.0f, 0.3f, 48, 24), 40.0f, {1200, -800, 350})});
  out.push_back({"sphere in millimetres", Transformed(UvSphere(1.0f, 40, 21), 25.0f, {-3000, 150, 2200})});
  // A tiny part: features near the absolute weld tolerance.
  out.push_back({"thin plate", ThinPlate(24, 100.0f, 0.5f)});
  // Rim edges are about 0.52 long (a circumference of 314 over 600 corners) against a height of
  // 0.2. The grazing-cut test finds this mesh by its name.
  out.push_back({"flat disc", Disc(600, 50.0f, 0.2f)});
  out.push_back({"city block", CityBlock()});
  return out;
}

}  // namespace rubble::fracture::testing
