#include "fracture/mesh_slicer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fracture/constrained_triangulator.h"
#include "fracture/position_grid.h"
#include "fracture/robust_cap.h"
#include "fracture/tolerance.h"

namespace rubble::fracture {
namespace {

// A vertex closer to the plane than the weld distance lies in the plane and belongs to both
// pieces. Cutting its edges instead would put cut points within the weld distance of it and of
// each other: the weld would then join some of them and not others, and the pieces would share
// edges among more than two triangles.
// Far from the origin the float steps of the coordinates exceed the weld distance, and points
// computed along different edges for one place differ by a few steps: there the distance grows
// with the coordinates.
enum class Side : std::uint8_t { Bottom, Top, On };
constexpr double kWeldDistance = 1e-5;
constexpr double kFloatSteps = 8.0 * 1.1920929e-7;

using Edge = std::pair<std::int32_t, std::int32_t>;

// What one piece collects while the triangles are split.
struct PieceBuild {
  explicit PieceBuild(FragmentData& p) : piece(p) {}
  FragmentData& piece;
  /// Per cut point: the piece's side-wall vertex at it (-1 when the piece has none).
  std::vector<std::int32_t> wallOf;
  /// Edges of the piece's triangles that lie in the plane, as cut point ids in the direction the
  /// triangle runs along them. The cap runs along each the other way.
  std::vector<Edge> planeEdges;
  /// Triangles this cut made or that lie in the plane, as (sub-mesh, first index in its list):
  /// the only ones that can meet a copy of themselves wound the other way.
  std::vector<std::pair<std::size_t, std::size_t>> fresh;
  void Add(std::int32_t a, std::int32_t b, std::int32_t c, SlicedMeshSubmesh subMesh, std::int32_t cutFace) {
    fresh.emplace_back(static_cast<std::size_t>(subMesh), piece.Triangles[static_cast<std::size_t>(subMesh)].size());
    piece.AddTriangle(a, b, c, subMesh, cutFace);
  }
  /// A crossed old cap's part in this piece, triangulated anew without the cut points inside the
  /// cap; applied only when the new cap's outline can leave out the same points.
  struct NewCapPart {
    std::int32_t cutFace;
    std::vector<std::size_t> oldTriangles;   ///< first indices in the CutFace list
    std::vector<std::int32_t> triangles;     ///< piece vertex indices
    std::vector<std::int32_t> skipped;       ///< cut points left out
  };
  std::vector<NewCapPart> newCapParts;
  /// Index of the first side-wall vertex at a crossing (after those taken over from the source).
  std::size_t firstWall = 0;
  /// Cut points that the new cap parts leave out.
  std::vector<std::int32_t> leftOut;
};

// One finished cap: its points, texture coordinates and triangles, and where each welded cut
// point went.
struct CapMesh {
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<std::int32_t> triangles;
  std::vector<EdgeConstraint> outline;  ///< in cap point indices
  std::vector<std::int32_t> pointOf;   ///< welded cut point -> cap point (-1 when not in the cap)
};

// Cut point ids by key (an edge as its two vertex indices, or a vertex in the plane as itself):
// open addressing, as the lookups run once per split triangle corner.
class PointIndex {
 public:
  /// The id stored under key, or, when there is none, stores next and returns it with added set.
  std::int32_t Find(std::uint64_t key, std::int32_t next, bool& added) {
    if (2 * (count_ + 1) > keys_.size()) Grow();
    std::size_t i = Slot(key);
    for (; keys_[i] != kEmpty; i = (i + 1) & (keys_.size() - 1)) {
      if (keys_[i] == key) {
        added = false;
        return ids_[i];
      }
    }
    keys_[i] = key, ids_[i] = next, ++count_;
    added = true;
    return next;
  }

 private:
  static constexpr std::uint64_t kEmpty = ~0ull;
  std::size_t Slot(std::uint64_t key) const {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & (keys_.size() - 1);
  }
  void Grow() {
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<std::int32_t> ids = std::move(ids_);
    keys_.assign(keys.empty() ? 1024 : keys.size() * 2, kEmpty);
    ids_.assign(keys_.size(), -1);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == kEmpty) continue;
      std::size_t i = Slot(keys[k]);
      while (keys_[i] != kEmpty) i = (i + 1) & (keys_.size() - 1);
      keys_[i] = keys[k], ids_[i] = ids[k];
    }
  }
  std::vector<std::uint64_t> keys_;
  std::vector<std::int32_t> ids_;
  std::size_t count_ = 0;
};

// A small map from vertex or point index to index: sorted pairs, looked up by bisection.
class IndexPairs {
 public:
  void Add(std::int32_t key, std::int32_t value) { items_.emplace_back(key, value); }
  /// Sorts; false when a key came twice.
  bool Seal() {
    std::sort(items_.begin(), items_.end());
    for (std::size_t i = 1; i < items_.size(); ++i) {
      if (items_[i].first == items_[i - 1].first) return false;
    }
    return true;
  }
  /// The value under key, or -1.
  std::int32_t Find(std::int32_t key) const {
    const auto it = std::lower_bound(items_.begin(), items_.end(), std::pair<std::int32_t, std::int32_t>(key, INT32_MIN));
    return it != items_.end() && it->first == key ? it->second : -1;
  }

 private:
  std::vector<std::pair<std::int32_t, std::int32_t>> items_;
};

bool PositionLess(Vec3 a, Vec3 b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

// Edges with the ones that run both ways cancelled (in the order first seen): the boundary of a
// set of plane edges. Zero-length edges are dropped.
std::vector<EdgeConstraint> NetEdges(const std::vector<Edge>& edges) {
  // (undirected key, 2 * position + direction): sorted, each key's entries come together, its
  // first position first.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
  keyed.reserve(edges.size());
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const auto [a, b] = edges[k];
    if (a == b) continue;
    const std::uint64_t lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
    keyed.emplace_back(lo << 32 | hi, static_cast<std::uint32_t>(2 * k + (a < b ? 0 : 1)));
  }
  std::sort(keyed.begin(), keyed.end());
  struct Net {
    std::uint32_t first;
    std::int32_t lo, hi, count;
  };
  std::vector<Net> nets;
  for (std::size_t i = 0; i < keyed.size();) {
    std::size_t j = i;
    std::int32_t count = 0;
    for (; j < keyed.size() && keyed[j].first == keyed[i].first; ++j) count += (keyed[j].second & 1u) ? -1 : 1;
    if (count != 0) {
      nets.push_back({keyed[i].second >> 1, static_cast<std::int32_t>(keyed[i].first >> 32),
                      static_cast<std::int32_t>(keyed[i].first & 0xFFFFFFFFu), count});
    }
    i = j;
  }
  std::sort(nets.begin(), nets.end(), [](const Net& x, const Net& y) { return x.first < y.first; });
  std::vector<EdgeConstraint> out;
  out.reserve(nets.size());
  for (const Net& n : nets) {
    for (std::int32_t k = 0; k < std::abs(n.count); ++k) {
      out.push_back(n.count > 0 ? EdgeConstraint(n.lo, n.hi) : EdgeConstraint(n.hi, n.lo));
    }
  }
  return out;
}

// Triangulates one cap: the constrained Delaunay triangulation when it closes the outline, the
// robust cap otherwise. points are the welded cut points; outline edges index them.
CapMesh TriangulateCap(const std::vector<Vec3>& points, const std::vector<EdgeConstraint>& outline, Vec3 normal,
                       Vec2 textureScale, Vec2 textureOffset) {
  CapMesh cap;
  // Only the points on the outline belong to the cap; any other point would become a corner of
  // its own inside the cap.
  std::vector<std::int32_t> compact(points.size(), -1);
  std::vector<Vec3> used;
  std::vector<EdgeConstraint> edges;
  edges.reserve(outline.size());
  for (const EdgeConstraint& e : outline) {
    for (const std::int32_t v : {e.v1, e.v2}) {
      std::int32_t& c = compact[static_cast<std::size_t>(v)];
      if (c < 0) c = static_cast<std::int32_t>(used.size()), used.push_back(points[static_cast<std::size_t>(v)]);
    }
    edges.emplace_back(compact[static_cast<std::size_t>(e.v1)], compact[static_cast<std::size_t>(e.v2)]);
  }
  if (used.size() < 3) return cap;
  std::vector<MeshVertex> vertices;
  vertices.reserve(used.size());
  for (const Vec3 p : used) vertices.emplace_back(p);

  ConstrainedTriangulator triangulator(vertices, edges, normal);
  std::vector<std::int32_t> triangles = triangulator.Triangulate();
  if (!triangulator.gaveUp && CapClosesOutline(used, edges, triangles, normal)) {
    const float f = triangulator.normalizationScaleFactor;
    cap.positions = std::move(used);
    cap.uvs.resize(cap.positions.size());
    for (std::size_t i = 0; i < cap.positions.size(); ++i) {
      const Vec2 c = triangulator.points[i].coords;
      cap.uvs[i] = Vec2(textureOffset.x + textureScale.x * (f * c.x), textureOffset.y + textureScale.y * (f * c.y));
    }
    cap.triangles = std::move(triangles);
    cap.outline = std::move(edges);
    cap.pointOf = std::move(compact);
    return cap;
  }
  // The triangulation left an outline edge out, left a point out, folded, or ran out of its
  // budget: build the cap again the robust way, which welds by a tolerance relative to its size.
  RobustCap robust = BuildRobustCap(used, edges, normal);
  cap.positions = std::move(robust.positions);
  cap.uvs.resize(cap.positions.size());
  for (std::size_t i = 0; i < cap.positions.size(); ++i) {
    const Vec2 c = robust.planeCoords[i];
    cap.uvs[i] = Vec2(textureOffset.x + textureScale.x * c.x, textureOffset.y + textureScale.y * c.y);
  }
  cap.triangles = std::move(robust.triangles);
  for (EdgeConstraint& e : edges) {
    e = EdgeConstraint(robust.rawToPoint[static_cast<std::size_t>(e.v1)], robust.rawToPoint[static_cast<std::size_t>(e.v2)]);
  }
  cap.outline = std::move(edges);
  cap.pointOf.assign(points.size(), -1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (compact[i] >= 0) cap.pointOf[i] = robust.rawToPoint[static_cast<std::size_t>(compact[i])];
  }
  return cap;
}

class Cutter {
 public:
  Cutter(const FragmentData& source, Vec3 n, Vec3 o, FragmentData& top, FragmentData& bottom)
      : source_(source), n_(n), o_(o), top_(top), bottom_(bottom) {}

  // Sorts every vertex of the source to the top, the bottom or both (on the plane), in combined
  // order, so old cut vertices become ordinary vertices of the new pieces.
  void Classify() {
    const std::size_t nv = source_.Vertices.size();
    const std::size_t combined = nv + source_.CutVertices.size();
    side_.resize(combined);
    distance_.resize(combined);
    const double nx = n_.x, ny = n_.y, nz = n_.z;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    double magnitude = 0;
    for (std::size_t i = 0; i < combined; ++i) {
      const Vec3 p = Vertex(static_cast<std::int32_t>(i)).position;
      const double m = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
      if (m > magnitude && std::isfinite(m)) magnitude = m;
    }
    tolerance_ = std::max(kWeldDistance, kFloatSteps * magnitude);
    for (std::size_t i = 0; i < combined; ++i) {
      const MeshVertex& v = Vertex(static_cast<std::int32_t>(i));
      Side s = Side::Top;  // a zero normal puts everything on top
      double d = 0;
      if (length > 0) {
        d = (nx * (static_cast<double>(v.position.x) - o_.x) + ny * (static_cast<double>(v.position.y) - o_.y) +
             nz * (static_cast<double>(v.position.z) - o_.z)) / length;
        // Not a number: neither within the distance nor above, so below.
        s = std::fabs(d) <= tolerance_ ? Side::On : (d >= 0 ? Side::Top : Side::Bottom);
      }
      side_[i] = s;
      distance_[i] = d;
      if (s != Side::Bottom) top_.piece.AddMappedVertex(v, static_cast<std::int32_t>(i));
      if (s != Side::Top) bottom_.piece.AddMappedVertex(v, static_cast<std::int32_t>(i));
    }
    top_.firstWall = top_.piece.Vertices.size();
    bottom_.firstWall = bottom_.piece.Vertices.size();
  }

  /// An edge of the surface lay in the plane: the piece on one side may meet itself along it.
  bool EdgeInPlane() const { return edgeInPlane_; }

  void SplitTriangles(SlicedMeshSubmesh subMesh) {
    const std::vector<std::int32_t>& tris = source_.Triangles[static_cast<std::size_t>(subMesh)];
    const std::size_t combined = side_.size();
    const bool caps = subMesh == SlicedMeshSubmesh::CutFace && source_.HasCutFaceIds();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      const std::int32_t v[3] = {tris[i], tris[i + 1], tris[i + 2]};
      face_ = caps ? source_.CutFaceIds[i / 3] : -1;
      if (static_cast<std::size_t>(v[0]) >= combined || static_cast<std::size_t>(v[1]) >= combined ||
          static_cast<std::size_t>(v[2]) >= combined) {
        continue;  // index outside the piece: nothing to cut
      }
      int top = 0, bottom = 0, on = 0;
      for (const std::int32_t k : v) {
        const Side s = side_[static_cast<std::size_t>(k)];
        top += s == Side::Top, bottom += s == Side::Bottom, on += s == Side::On;
      }
      if (bottom == 0 && top > 0) {
        Whole(top_, v, subMesh, on >= 2);
      } else if (top == 0 && bottom > 0) {
        Whole(bottom_, v, subMesh, on >= 2);
      } else if (on == 3) {
        // A triangle lying in the plane belongs to the piece it closes: the one its outward side
        // faces away from.
        const Vec3 a = Vertex(v[0]).position, b = Vertex(v[1]).position, c = Vertex(v[2]).position;
        const Vec3 face = Vec3::Cross(b - a, c - a);
        PieceBuild& owner = Vec3::Dot(face, n_) > 0 ? bottom_ : top_;
        owner.fresh.emplace_back(static_cast<std::size_t>(subMesh),
                                 owner.piece.Triangles[static_cast<std::size_t>(subMesh)].size());
        Whole(owner, v, subMesh, true);
      } else if (on == 0) {
        // Rotate (keeping the winding) so the vertex alone on its side comes last.
        std::size_t lone = 0;
        for (std::size_t k = 0; k < 3; ++k) {
          if (side_[static_cast<std::size_t>(v[k])] != side_[static_cast<std::size_t>(v[(k + 1) % 3])] &&
              side_[static_cast<std::size_t>(v[k])] != side_[static_cast<std::size_t>(v[(k + 2) % 3])]) {
            lone = k;
          }
        }
        SplitThroughTwoEdges(v[(lone + 1) % 3], v[(lone + 2) % 3], v[lone], subMesh);
        NoteCrossedFace();
      } else {
        // One corner in the plane, the other two on either side: two triangles.
        std::size_t k = 0;
        while (side_[static_cast<std::size_t>(v[k])] != Side::On) ++k;
        SplitThroughCorner(v[k], v[(k + 1) % 3], v[(k + 2) % 3], subMesh);
        NoteCrossedFace();
      }
    }
    face_ = -1;
  }

  // A cut point on an edge inside one old cap (both its triangles in that cap) is needed only by
  // the cap's split triangles and, along the line where the new cap meets the old one, by the new
  // cap: triangulating the old cap's parts anew without it lets the new cap leave it out too.
  void RetriangulateCrossedCaps() {
    weld_ = WeldPoints(unique_);
    if (crossedFaces_.empty()) return;
    // A welded point can go only when every cut point welded into it lies inside one cap (where
    // several caps meet, it is a corner of each).
    std::vector<std::uint8_t> inside(unique_.size(), 1);
    std::vector<std::int32_t> capOf(unique_.size(), -1);
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const std::size_t u = static_cast<std::size_t>(weld_[i]);
      if (!InsideCap(i) || (capOf[u] >= 0 && capOf[u] != uses_[i].cutFace)) inside[u] = 0;
      capOf[u] = uses_[i].cutFace;
    }
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (!inside[static_cast<std::size_t>(weld_[i])]) uses_[i].insideCap = false;
    }
    std::sort(crossedFaces_.begin(), crossedFaces_.end());
    crossedFaces_.erase(std::unique(crossedFaces_.begin(), crossedFaces_.end()), crossedFaces_.end());
    for (PieceBuild* b : {&top_, &bottom_}) RetriangulateCrossedCaps(*b);
  }

  void Cap(Vec3 sliceNormal, Vec2 textureScale, Vec2 textureOffset) {
    // Weld the cut points (first one wins) and move every side-wall vertex at a cut point onto
    // the welded point, so walls and caps agree to the bit.
    const std::vector<Vec3>& unique = unique_;
    const std::vector<std::int32_t>& weld = weld_;
    for (PieceBuild* b : {&top_, &bottom_}) {
      for (std::size_t i = 0; i < points_.size(); ++i) MoveWall(*b, i, unique[static_cast<std::size_t>(weld[i])]);
    }

    // Each cap runs along the piece's plane edges the other way; edges that the piece's own
    // triangles run both ways (a fold of the surface touching the plane) need no cap.
    auto outlineOf = [&](PieceBuild& b) {
      std::vector<Edge> edges;
      edges.reserve(b.planeEdges.size());
      for (const auto& [x, y] : b.planeEdges) {
        edges.emplace_back(weld[static_cast<std::size_t>(y)], weld[static_cast<std::size_t>(x)]);
      }
      std::vector<EdgeConstraint> outline = NetEdges(edges);
      if (!b.newCapParts.empty() && LeaveOut(b, weld, unique.size(), outline)) {
        for (const PieceBuild::NewCapPart& part : b.newCapParts) ApplyNewCapPart(b, part);
      }
      return outline;
    };
    const std::vector<EdgeConstraint> topOutline = outlineOf(top_), bottomOutline = outlineOf(bottom_);

    const CapMesh topCap = TriangulateCap(unique, topOutline, -sliceNormal, textureScale, textureOffset);
    if (SameEdgesReversed(topOutline, bottomOutline)) {
      // The usual case: one cap closes both pieces, wound the other way for the bottom.
      Emit(top_, topCap, weld, -sliceNormal, false);
      Emit(bottom_, topCap, weld, sliceNormal, true);
    } else {
      Emit(top_, topCap, weld, -sliceNormal, false);
      Emit(bottom_, TriangulateCap(unique, bottomOutline, sliceNormal, textureScale, textureOffset), weld, sliceNormal,
           false);
    }
    DropEmptyTriangles(top_);
    DropEmptyTriangles(bottom_);
  }

 private:
  const MeshVertex& Vertex(std::int32_t i) const {
    const std::size_t count = source_.Vertices.size();
    const std::size_t k = static_cast<std::size_t>(i);
    return k < count ? source_.Vertices[k] : source_.CutVertices[k - count];
  }
  static std::int32_t Mapped(const PieceBuild& b, std::int32_t v) { return b.piece.IndexMap[static_cast<std::size_t>(v)]; }
  PieceBuild& PieceOn(Side s) { return s == Side::Top ? top_ : bottom_; }

  // The cut point of a vertex in the plane: the vertex itself, in both pieces.
  std::int32_t PointAt(std::int32_t v) {
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) << 32 | static_cast<std::uint32_t>(v);
    bool added = false;
    const std::int32_t id = pointIds_.Find(key, static_cast<std::int32_t>(points_.size()), added);
    if (added) {
      points_.push_back(Vertex(v).position);
      inPlaneVertex_.push_back(1);
      uses_.push_back({-1, 0, false});
      top_.wallOf.push_back(Mapped(top_, v));
      bottom_.wallOf.push_back(Mapped(bottom_, v));
    }
    return id;
  }

  // The cut point where the plane crosses the edge between a and b (on opposite sides), with a
  // side-wall vertex at it in each piece. The two triangles at an edge share its point, computed
  // once from the end that sorts first, so it is the same to the bit whichever way the edge runs.
  std::int32_t PointOn(std::int32_t a, std::int32_t b) {
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(a, b))) << 32 |
                              static_cast<std::uint32_t>(std::max(a, b));
    bool added = false;
    const std::int32_t id = pointIds_.Find(key, static_cast<std::int32_t>(points_.size()), added);
    if (!added) {
      // A second triangle at the edge: the point is inside a cap when both are of that cap.
      PointUse& use = uses_[static_cast<std::size_t>(id)];
      use.insideCap = use.insideCap && use.cutFace == face_ && face_ >= 0 && ++use.count == 2;
      return id;
    }
    if (PositionLess(Vertex(b).position, Vertex(a).position)) std::swap(a, b);
    const MeshVertex& p = Vertex(a);
    const MeshVertex& q = Vertex(b);
    const double da = distance_[static_cast<std::size_t>(a)], db = distance_[static_cast<std::size_t>(b)];
    // The ends lie further than the weld distance on either side, so s is well inside (0, 1).
    const double s = da / (da - db);
    const Vec3 x(static_cast<float>(p.position.x + (static_cast<double>(q.position.x) - p.position.x) * s),
                 static_cast<float>(p.position.y + (static_cast<double>(q.position.y) - p.position.y) * s),
                 static_cast<float>(p.position.z + (static_cast<double>(q.position.z) - p.position.z) * s));
    const float t = static_cast<float>(s);
    const Vec3 normal = (p.normal + (q.normal - p.normal) * t).Normalized();
    const Vec2 uv = p.uv + (q.uv - p.uv) * t;
    points_.push_back(x);
    inPlaneVertex_.push_back(0);
    uses_.push_back({face_, 1, face_ >= 0});
    for (PieceBuild* piece : {&top_, &bottom_}) {
      piece->wallOf.push_back(static_cast<std::int32_t>(piece->piece.Vertices.size()));
      piece->piece.Vertices.emplace_back(x, normal, uv);
    }
    return id;
  }
  void NoteCrossedFace() {
    if (face_ >= 0) crossedFaces_.push_back(face_);
  }
  bool InsideCap(std::size_t point) const { return uses_[point].insideCap && uses_[point].count == 2; }

  void RetriangulateCrossedCaps(PieceBuild& b) {
    FragmentData& piece = b.piece;
    if (!piece.HasCutFaceIds()) return;
    // Side-wall vertices of the points inside caps: crossing points, whose walls come after the
    // vertices the piece took over from the source.
    const std::size_t firstWall = b.firstWall;
    std::vector<std::int32_t> insideAt(piece.Vertices.size() - firstWall, -1);
    bool anyInside = false;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const std::int32_t w = b.wallOf[i];
      if (!InsideCap(i) || w < 0 || static_cast<std::size_t>(w) < firstWall) continue;
      insideAt[static_cast<std::size_t>(w) - firstWall] = static_cast<std::int32_t>(i);
      anyInside = true;
    }
    if (!anyInside) return;
    auto insidePoint = [&](std::int32_t v) {
      const std::size_t k = static_cast<std::size_t>(v);
      return k >= firstWall && k - firstWall < insideAt.size() ? insideAt[k - firstWall] : -1;
    };
    // Per crossed cap (caps are numbered below CutFaceCount), the piece's split triangles at a
    // point inside it: the strip along the new plane. The points inside lie on one straight line
    // on the strip's boundary, so the strip without them covers the same area, and triangulated
    // anew it replaces just those triangles.
    std::vector<std::vector<std::size_t>> trianglesOf(crossedFaces_.size());
    std::vector<std::int32_t> slotOf(static_cast<std::size_t>(std::max(source_.CutFaceCount, 0)) + 1, -1);
    for (std::size_t c = 0; c < crossedFaces_.size(); ++c) {
      if (static_cast<std::size_t>(crossedFaces_[c]) < slotOf.size()) slotOf[static_cast<std::size_t>(crossedFaces_[c])] = static_cast<std::int32_t>(c);
    }
    const auto& list = piece.Triangles[static_cast<std::size_t>(SlicedMeshSubmesh::CutFace)];
    for (std::size_t t = 0; t < piece.CutFaceIds.size(); ++t) {
      const std::int32_t f = piece.CutFaceIds[t];
      if (f < 0 || static_cast<std::size_t>(f) >= slotOf.size() || slotOf[static_cast<std::size_t>(f)] < 0) continue;
      // Only the split triangles at a point inside the cap change; the rest of the cap stays.
      if (insidePoint(list[3 * t]) < 0 && insidePoint(list[3 * t + 1]) < 0 && insidePoint(list[3 * t + 2]) < 0) continue;
      trianglesOf[static_cast<std::size_t>(slotOf[static_cast<std::size_t>(f)])].push_back(3 * t);
    }
    for (std::size_t c = 0; c < crossedFaces_.size(); ++c) {
      const std::vector<std::size_t>& tris = trianglesOf[c];
      if (tris.empty()) continue;
      // The part's boundary: its edges not also run the other way by another of its triangles.
      std::vector<Edge> edges;
      edges.reserve(3 * tris.size());
      double ax = 0, ay = 0, az = 0;
      for (const std::size_t i : tris) {
        for (std::size_t k = 0; k < 3; ++k) edges.emplace_back(list[i + k], list[i + (k + 1) % 3]);
        const Vec3 p = piece.Vertices[static_cast<std::size_t>(list[i])].position;
        const Vec3 n = Vec3::Cross(piece.Vertices[static_cast<std::size_t>(list[i + 1])].position - p,
                                   piece.Vertices[static_cast<std::size_t>(list[i + 2])].position - p);
        ax += n.x, ay += n.y, az += n.z;
      }
      const std::vector<EdgeConstraint> boundary = NetEdges(edges);
      IndexPairs next;
      bool any = false;
      for (const EdgeConstraint& e : boundary) {
        next.Add(e.v1, e.v2);
        any = any || insidePoint(e.v1) >= 0;
      }
      if (!any || !next.Seal()) continue;  // nothing to leave out, or the boundary touches itself
      // The boundary with the points inside the cap left out: the straight runs they split.
      std::vector<Edge> runs;
      std::vector<std::int32_t> skipped;
      bool simple = true;
      for (const EdgeConstraint& e : boundary) {
        if (insidePoint(e.v1) >= 0) continue;
        std::int32_t w = e.v2;
        for (std::size_t guard = 0; simple && insidePoint(w) >= 0; ++guard) {
          skipped.push_back(insidePoint(w));
          w = next.Find(w);
          simple = w >= 0 && guard < boundary.size();
        }
        runs.emplace_back(e.v1, w);
      }
      if (!simple) continue;
      std::vector<std::int32_t> corners;
      corners.reserve(2 * runs.size());
      for (const auto& [u, w] : runs) corners.push_back(u), corners.push_back(w);
      std::sort(corners.begin(), corners.end());
      corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
      if (corners.size() < 3) continue;
      auto cornerOf = [&](std::int32_t v) {
        return static_cast<std::int32_t>(std::lower_bound(corners.begin(), corners.end(), v) - corners.begin());
      };
      std::vector<EdgeConstraint> outline;
      outline.reserve(runs.size());
      for (const auto& [u, w] : runs) outline.emplace_back(cornerOf(u), cornerOf(w));
      const Vec3 normal(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az));
      if (!(normal.SqrLength() > 0)) continue;
      std::vector<MeshVertex> points;
      std::vector<Vec3> positions;
      points.reserve(corners.size());
      positions.reserve(corners.size());
      for (const std::int32_t v : corners) {
        positions.push_back(piece.Vertices[static_cast<std::size_t>(v)].position);
        points.emplace_back(positions.back());
      }
      ConstrainedTriangulator triangulator(points, outline, normal);
      std::vector<std::int32_t> fresh = triangulator.Triangulate();
      if (triangulator.gaveUp || !CapClosesOutline(positions, outline, fresh, normal)) continue;
      for (std::int32_t& v : fresh) v = corners[static_cast<std::size_t>(v)];
      b.newCapParts.push_back({crossedFaces_[c], tris, std::move(fresh), std::move(skipped)});
    }
    for (const PieceBuild::NewCapPart& part : b.newCapParts) b.leftOut.insert(b.leftOut.end(), part.skipped.begin(), part.skipped.end());
  }

  // Takes the points the new cap parts leave out out of the piece's new cap outline, where each
  // lies on a straight run between two others; false (outline unchanged) when one cannot be.
  bool LeaveOut(const PieceBuild& b, const std::vector<std::int32_t>& weld, std::size_t uniqueCount,
                std::vector<EdgeConstraint>& outline) const {
    // A welded point goes only when every cut point welded into it goes.
    std::vector<std::uint8_t> out(uniqueCount, 0), kept(uniqueCount, 0);
    for (const std::int32_t p : b.leftOut) out[static_cast<std::size_t>(weld[static_cast<std::size_t>(p)])] = 1;
    std::vector<std::uint8_t> leaving(points_.size(), 0);
    for (const std::int32_t p : b.leftOut) leaving[static_cast<std::size_t>(p)] = 1;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (!leaving[i]) kept[static_cast<std::size_t>(weld[i])] = 1;
    }
    for (std::size_t u = 0; u < uniqueCount; ++u) {
      if (out[u] && kept[u]) return false;
    }
    IndexPairs next;
    std::size_t through = 0;
    for (const EdgeConstraint& e : outline) {
      const std::size_t v = static_cast<std::size_t>(e.v1);
      if (!out[v] || kept[v]) continue;
      next.Add(e.v1, e.v2);
      ++through;
    }
    if (!next.Seal()) return false;
    // Every point left out lies on the outline once, between two edges.
    std::size_t expected = 0;
    for (std::size_t u = 0; u < uniqueCount; ++u) expected += out[u] && !kept[u];
    if (through != expected) return false;
    std::vector<EdgeConstraint> shorter;
    shorter.reserve(outline.size());
    for (const EdgeConstraint& e : outline) {
      const std::size_t v = static_cast<std::size_t>(e.v1);
      if (out[v] && !kept[v]) continue;
      std::int32_t w = e.v2;
      for (std::size_t guard = 0; out[static_cast<std::size_t>(w)] && !kept[static_cast<std::size_t>(w)]; ++guard) {
        w = next.Find(w);
        if (w < 0 || guard > outline.size()) return false;
      }
      shorter.emplace_back(e.v1, w);
    }
    outline = std::move(shorter);
    return true;
  }

  // Replaces a crossed cap's split triangles in the piece by its new triangulation. The old ones
  // collapse onto a corner and go with the other empty triangles.
  void ApplyNewCapPart(PieceBuild& b, const PieceBuild::NewCapPart& part) {
    auto& list = b.piece.Triangles[static_cast<std::size_t>(SlicedMeshSubmesh::CutFace)];
    for (const std::size_t i : part.oldTriangles) {
      list[i + 1] = list[i + 2] = list[i];
      b.fresh.emplace_back(static_cast<std::size_t>(SlicedMeshSubmesh::CutFace), i);
    }
    for (std::size_t i = 0; i + 2 < part.triangles.size(); i += 3) {
      b.Add(part.triangles[i], part.triangles[i + 1], part.triangles[i + 2], SlicedMeshSubmesh::CutFace, part.cutFace);
    }
  }

  void MoveWall(PieceBuild& b, std::size_t point, Vec3 to) {
    const std::int32_t w = b.wallOf[point];
    if (w < 0) return;
    Vec3& p = b.piece.Vertices[static_cast<std::size_t>(w)].position;
    if (inPlaneVertex_[point] && !p.ExactlyEquals(to)) movedVertexInPlane_ = true;
    p = to;
  }
  std::int32_t Wall(const PieceBuild& b, std::int32_t point) const { return b.wallOf[static_cast<std::size_t>(point)]; }

  // A triangle that stays whole; its edges in the plane (both ends in it) are plane edges.
  void Whole(PieceBuild& b, const std::int32_t (&v)[3], SlicedMeshSubmesh subMesh, bool edgeMayLieInPlane) {
    b.piece.AddMappedTriangle(v[0], v[1], v[2], subMesh, face_);
    if (!edgeMayLieInPlane) return;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int32_t u = v[k], w = v[(k + 1) % 3];
      if (side_[static_cast<std::size_t>(u)] == Side::On && side_[static_cast<std::size_t>(w)] == Side::On) {
        b.planeEdges.emplace_back(PointAt(u), PointAt(w));
        edgeInPlane_ = true;
      }
    }
  }

  // v3 alone on its side, v1 and v2 on the other: a triangle on v3's side and a quad (two
  // triangles) on the other.
  void SplitThroughTwoEdges(std::int32_t v1, std::int32_t v2, std::int32_t v3, SlicedMeshSubmesh subMesh) {
    const std::int32_t x13 = PointOn(v1, v3), x23 = PointOn(v2, v3);
    const std::int32_t f = face_;
    PieceBuild& pair = PieceOn(side_[static_cast<std::size_t>(v1)]);
    PieceBuild& lone = PieceOn(side_[static_cast<std::size_t>(v3)]);
    pair.Add(Wall(pair, x23), Wall(pair, x13), Mapped(pair, v2), subMesh, f);
    pair.Add(Wall(pair, x13), Mapped(pair, v1), Mapped(pair, v2), subMesh, f);
    pair.planeEdges.emplace_back(x23, x13);
    lone.Add(Mapped(lone, v3), Wall(lone, x13), Wall(lone, x23), subMesh, f);
    lone.planeEdges.emplace_back(x13, x23);
  }

  // o in the plane, p and q on either side: the plane runs from o to the crossing of p-q.
  void SplitThroughCorner(std::int32_t o, std::int32_t p, std::int32_t q, SlicedMeshSubmesh subMesh) {
    const std::int32_t at = PointAt(o), x = PointOn(p, q);
    const std::int32_t f = face_;
    PieceBuild& sideP = PieceOn(side_[static_cast<std::size_t>(p)]);
    PieceBuild& sideQ = PieceOn(side_[static_cast<std::size_t>(q)]);
    sideP.Add(Mapped(sideP, o), Mapped(sideP, p), Wall(sideP, x), subMesh, f);
    sideP.planeEdges.emplace_back(x, at);
    sideQ.Add(Mapped(sideQ, o), Wall(sideQ, x), Mapped(sideQ, q), subMesh, f);
    sideQ.planeEdges.emplace_back(at, x);
  }

  static bool SameEdgesReversed(const std::vector<EdgeConstraint>& a, const std::vector<EdgeConstraint>& b) {
    if (a.size() != b.size()) return false;
    std::vector<Edge> x, y;
    x.reserve(a.size()), y.reserve(b.size());
    for (const EdgeConstraint& e : a) x.emplace_back(e.v1, e.v2);
    for (const EdgeConstraint& e : b) y.emplace_back(e.v2, e.v1);
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
  }

  // Writes a cap into a piece: its points become the piece's cut vertices (after its walls), its
  // triangles go to the cut-face sub-mesh, and its outline becomes the piece's constraints.
  void Emit(PieceBuild& b, const CapMesh& cap, const std::vector<std::int32_t>& weld, Vec3 normal, bool reversed) {
    FragmentData& piece = b.piece;
    if (cap.triangles.empty()) return;
    // The robust cap welds more widely: walls follow its points.
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const std::int32_t c = cap.pointOf[static_cast<std::size_t>(weld[i])];
      if (c >= 0) MoveWall(b, i, cap.positions[static_cast<std::size_t>(c)]);
    }
    piece.CutVertices.clear();
    piece.CutVertices.reserve(cap.positions.size());
    for (std::size_t i = 0; i < cap.positions.size(); ++i) piece.CutVertices.emplace_back(cap.positions[i], normal, cap.uvs[i]);
    piece.Constraints = cap.outline;
    if (reversed) {
      for (EdgeConstraint& e : piece.Constraints) std::swap(e.v1, e.v2);
    }
    const std::int32_t base = static_cast<std::int32_t>(piece.Vertices.size());
    auto& list = piece.Triangles[static_cast<std::size_t>(SlicedMeshSubmesh::CutFace)];
    list.reserve(list.size() + cap.triangles.size());
    for (std::size_t i = 0; i + 2 < cap.triangles.size(); i += 3) {
      const std::int32_t x = base + cap.triangles[i], y = base + cap.triangles[i + 1], z = base + cap.triangles[i + 2];
      if (reversed) {
        b.Add(x, z, y, SlicedMeshSubmesh::CutFace, source_.CutFaceCount);
      } else {
        b.Add(x, y, z, SlicedMeshSubmesh::CutFace, source_.CutFaceCount);
      }
    }
  }

  // Drops the triangles this cut made that cover nothing: those with two corners at one position
  // (a wall triangle between cut points that welded together), and pairs of a triangle and a copy
  // of it wound the other way (a triangle lying in the plane and the cap laid over it; the split
  // parts of two faces meeting at a sliver too thin for the float coordinates). Either would
  // leave edges used by more than two triangles.
  void DropEmptyTriangles(PieceBuild& b) const {
    FragmentData& piece = b.piece;
    const std::size_t nv = piece.Vertices.size();
    auto at = [&](std::int32_t i) {
      const std::size_t k = static_cast<std::size_t>(i);
      return k < nv ? piece.Vertices[k].position : piece.CutVertices[k - nv].position;
    };
    auto bits = [](Vec3 p) {
      const float x = p.x + 0.0f, y = p.y + 0.0f, z = p.z + 0.0f;  // -0 and +0 alike
      std::uint32_t u[3];
      std::memcpy(&u[0], &x, 4), std::memcpy(&u[1], &y, 4), std::memcpy(&u[2], &z, 4);
      return (static_cast<std::uint64_t>(u[0]) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(u[1]) * 0xC2B2AE3D27D4EB4Full) ^
             (static_cast<std::uint64_t>(u[2]) * 0x165667B19E3779F9ull);
    };
    // A hash of the corners that is the same under rotation and tells the two windings apart.
    auto windingHash = [](std::uint64_t a, std::uint64_t c, std::uint64_t d) {
      auto mix = [](std::uint64_t x, std::uint64_t y) { return (x ^ (y + 0x9E3779B97F4A7C15ull + (x << 6) + (x >> 2))) * 0xFF51AFD7ED558CCDull; };
      return mix(mix(a, c), d) + mix(mix(c, d), a) + mix(mix(d, a), c);
    };
    const std::vector<std::pair<std::size_t, std::size_t>>& candidates = b.fresh;
    const std::size_t n = candidates.size();
    std::vector<std::uint8_t> drop(n, 0);
    std::vector<std::uint64_t> reverse(n, 0);
    // Open-addressing table of the triangles' hashes (0 marks an empty slot).
    const std::size_t size = std::bit_ceil(2 * n + 2);
    std::vector<std::uint64_t> slotHash(size, 0);
    std::vector<std::uint32_t> slotTriangle(size, 0);
    auto slotOf = [&](std::uint64_t h) { return static_cast<std::size_t>(h ^ (h >> 29)) & (size - 1); };
    bool any = false;
    for (std::size_t f = 0; f < n; ++f) {
      const auto& list = piece.Triangles[candidates[f].first];
      const std::size_t i = candidates[f].second;
      const Vec3 p = at(list[i]), q = at(list[i + 1]), r = at(list[i + 2]);
      if (p.ExactlyEquals(q) || q.ExactlyEquals(r) || r.ExactlyEquals(p)) {
        drop[f] = 1, any = true;
        continue;
      }
      const std::uint64_t hp = bits(p), hq = bits(q), hr = bits(r);
      const std::uint64_t h = windingHash(hp, hq, hr) | 1;
      reverse[f] = windingHash(hp, hr, hq) | 1;
      std::size_t k = slotOf(h);
      while (slotHash[k] != 0) k = (k + 1) & (size - 1);
      slotHash[k] = h, slotTriangle[k] = static_cast<std::uint32_t>(f);
    }
    auto sameReversed = [&](std::size_t f, std::size_t g) {
      const auto& lf = piece.Triangles[candidates[f].first];
      const auto& lg = piece.Triangles[candidates[g].first];
      const std::size_t i = candidates[f].second, j = candidates[g].second;
      const Vec3 p[3] = {at(lf[i]), at(lf[i + 1]), at(lf[i + 2])};
      const Vec3 q[3] = {at(lg[j]), at(lg[j + 2]), at(lg[j + 1])};
      for (std::size_t k = 0; k < 3; ++k) {
        if (p[0].ExactlyEquals(q[k]) && p[1].ExactlyEquals(q[(k + 1) % 3]) && p[2].ExactlyEquals(q[(k + 2) % 3])) return true;
      }
      return false;
    };
    for (std::size_t f = 0; f < n; ++f) {
      if (drop[f]) continue;
      for (std::size_t k = slotOf(reverse[f]); slotHash[k] != 0; k = (k + 1) & (size - 1)) {
        const std::uint32_t g = slotTriangle[k];
        if (slotHash[k] != reverse[f] || g == f || drop[g] || !sameReversed(f, g)) continue;
        drop[f] = drop[g] = 1, any = true;
        break;
      }
    }
    // A vertex in the plane that the weld moved can collapse a triangle that stayed whole.
    std::vector<std::uint8_t> gone[2];
    auto markGone = [&](std::size_t s, std::size_t i) {
      if (gone[s].empty()) gone[s].assign(piece.Triangles[s].size() / 3, 0);
      gone[s][i / 3] = 1;
    };
    if (movedVertexInPlane_) {
      for (std::size_t s = 0; s < 2; ++s) {
        const auto& list = piece.Triangles[s];
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
          const Vec3 p = at(list[i]), q = at(list[i + 1]), r = at(list[i + 2]);
          if (p.ExactlyEquals(q) || q.ExactlyEquals(r) || r.ExactlyEquals(p)) markGone(s, i), any = true;
        }
      }
    }
    if (!any) return;
    for (std::size_t f = 0; f < n; ++f) {
      if (drop[f]) markGone(candidates[f].first, candidates[f].second);
    }
    for (std::size_t s = 0; s < 2; ++s) {
      if (gone[s].empty()) continue;
      auto& list = piece.Triangles[s];
      const bool ids = s == static_cast<std::size_t>(SlicedMeshSubmesh::CutFace) && piece.HasCutFaceIds();
      std::size_t w = 0;
      for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
        if (gone[s][i / 3]) continue;
        if (ids) piece.CutFaceIds[w / 3] = piece.CutFaceIds[i / 3];
        list[w] = list[i], list[w + 1] = list[i + 1], list[w + 2] = list[i + 2];
        w += 3;
      }
      list.resize(w);
      if (ids) piece.CutFaceIds.resize(w / 3);
    }
  }

  // Welds the cut points (the first of each cluster wins); returns the welded index per point.
  std::vector<std::int32_t> WeldPoints(std::vector<Vec3>& unique) const {
    std::vector<std::int32_t> weld(points_.size());
    unique.clear();
    unique.reserve(points_.size());
    if (tolerance_ <= kWeldDistance) {
      PositionGrid grid(points_.size());
      for (std::size_t i = 0; i < points_.size(); ++i) {
        const Vec3 p = points_[i];
        std::int32_t found = -1;
        grid.ForEachCandidate(p, [&](std::int32_t k) {
          if ((found < 0 || k < found) && SamePosition(p, unique[static_cast<std::size_t>(k)])) found = k;
        });
        if (found < 0) {
          found = static_cast<std::int32_t>(unique.size());
          unique.push_back(p);
          grid.Insert(found, p);
        }
        weld[i] = found;
      }
      return weld;
    }
    // Cells twice the tolerance wide: every point within it lies in the cell or a neighbour.
    const double cell = 2 * tolerance_, limit = tolerance_ * tolerance_;
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> grid;
    grid.reserve(points_.size() * 2);
    auto key = [](std::int64_t x, std::int64_t y, std::int64_t z) {
      std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
      return h ^ (static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2));
    };
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Vec3 p = points_[i];
      const std::int64_t cx = static_cast<std::int64_t>(std::floor(p.x / cell));
      const std::int64_t cy = static_cast<std::int64_t>(std::floor(p.y / cell));
      const std::int64_t cz = static_cast<std::int64_t>(std::floor(p.z / cell));
      std::int32_t found = -1;
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
          for (std::int64_t dz = -1; dz <= 1; ++dz) {
            const auto it = grid.find(key(cx + dx, cy + dy, cz + dz));
            if (it == grid.end()) continue;
            for (const std::int32_t k : it->second) {
              const Vec3 q = unique[static_cast<std::size_t>(k)];
              const double ex = static_cast<double>(p.x) - q.x, ey = static_cast<double>(p.y) - q.y,
                           ez = static_cast<double>(p.z) - q.z;
              if (ex * ex + ey * ey + ez * ez < limit && (found < 0 || k < found)) found = k;
            }
          }
        }
      }
      if (found < 0) {
        found = static_cast<std::int32_t>(unique.size());
        unique.push_back(p);
        grid[key(cx, cy, cz)].push_back(found);
      }
      weld[i] = found;
    }
    return weld;
  }

  const FragmentData& source_;
  Vec3 n_, o_;
  double tolerance_ = kWeldDistance;
  PieceBuild top_, bottom_;
  std::vector<Side> side_;
  std::vector<double> distance_;
  std::vector<Vec3> points_;  ///< cut points: vertices in the plane and edge crossings
  std::vector<std::uint8_t> inPlaneVertex_;  ///< per cut point: a source vertex in the plane
  struct PointUse {
    std::int32_t cutFace;  ///< the cap of the first triangle that asked for the point
    std::int32_t count;    ///< triangles that asked for it
    bool insideCap;        ///< so far only triangles of that one cap asked for it
  };
  std::vector<PointUse> uses_;
  std::vector<Vec3> unique_;        ///< welded cut points
  std::vector<std::int32_t> weld_;  ///< per cut point, its welded point
  std::int32_t face_ = -1;  ///< cap of the triangle being split (-1: not a known cap)
  std::vector<std::int32_t> crossedFaces_;
  PointIndex pointIds_;
  bool movedVertexInPlane_ = false;  ///< the weld moved a vertex that whole triangles use
  bool edgeInPlane_ = false;  ///< an edge of the surface lay in the plane
};

}  // namespace

SlicedPieces MeshSlicer::Slice(const FragmentData& meshData, Vec3 sliceNormal, Vec3 sliceOrigin, Vec2 textureScale,
                               Vec2 textureOffset) {
  SlicedPieces pieces{FragmentData(meshData.vertexCount(), meshData.triangleCount()),
                      FragmentData(meshData.vertexCount(), meshData.triangleCount())};
  Cutter cut(meshData, sliceNormal, sliceOrigin, pieces.topSlice, pieces.bottomSlice);
  cut.Classify();
  cut.SplitTriangles(SlicedMeshSubmesh::Default);
  cut.SplitTriangles(SlicedMeshSubmesh::CutFace);
  cut.RetriangulateCrossedCaps();
  cut.Cap(sliceNormal, textureScale, textureOffset);
  pieces.topSlice.CutFaceCount = pieces.bottomSlice.CutFaceCount = meshData.CutFaceCount + 1;
  const bool touching = meshData.MayTouchItself || cut.EdgeInPlane();
  pieces.topSlice.MayTouchItself = pieces.bottomSlice.MayTouchItself = touching;
  return pieces;
}

}  // namespace rubble::fracture
