#include "fracture/mesh_slicer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "fracture/cap_mesh.h"
#include "fracture/crossed_cap.h"
#include "fracture/cut_point_index.h"
#include "fracture/cut_point_weld.h"
#include "fracture/empty_triangles.h"
#include "fracture/net_edges.h"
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
constexpr double kFloatSteps = 8.0 * 1.1920929e-7;

// Memory one piece's build keeps between cuts, so cutting allocates little.
struct PieceScratch {
  std::vector<std::int32_t> wallOf;
  std::vector<Edge> planeEdges;
  std::vector<std::pair<std::size_t, std::size_t>> fresh;
  std::vector<std::int32_t> leftOut;
  void Clear() {
    wallOf.clear(), planeEdges.clear(), fresh.clear(), leftOut.clear();
  }
};

// What one piece collects while the triangles are split.
struct PieceBuild {
  PieceBuild(FragmentData& p, PieceScratch& s)
      : piece(p), wallOf(s.wallOf), planeEdges(s.planeEdges), fresh(s.fresh), leftOut(s.leftOut) {
    s.Clear();
  }
  FragmentData& piece;
  /// Per cut point: the piece's side-wall vertex at it (-1 when the piece has none).
  std::vector<std::int32_t>& wallOf;
  /// Edges of the piece's triangles that lie in the plane, as cut point ids in the direction the
  /// triangle runs along them. The cap runs along each the other way.
  std::vector<Edge>& planeEdges;
  /// Triangles this cut made or that lie in the plane, as (sub-mesh, first index in its list):
  /// the only ones that can meet a copy of themselves wound the other way.
  std::vector<std::pair<std::size_t, std::size_t>>& fresh;
  void Add(std::int32_t a, std::int32_t b, std::int32_t c, SlicedMeshSubmesh subMesh, std::int32_t cutFace) {
    fresh.emplace_back(static_cast<std::size_t>(subMesh), piece.Triangles[static_cast<std::size_t>(subMesh)].size());
    piece.AddTriangle(a, b, c, subMesh, cutFace);
  }
  /// The strips of crossed old caps in this piece, triangulated anew without the cut points
  /// inside the caps; applied only when the new cap's outline can leave out the same points.
  std::vector<CapStrip> strips;
  InsidePoints inside;
  /// Index of the first side-wall vertex at a crossing (after those taken over from the source).
  std::size_t firstWall = 0;
  /// Cut points that the new cap parts leave out.
  std::vector<std::int32_t>& leftOut;
};

bool PositionLess(Vec3 a, Vec3 b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

class Cutter {
 public:
  Cutter(const FragmentData& source, Vec3 n, Vec3 o, FragmentData& top, FragmentData& bottom)
      : source_(source), n_(n), o_(o), scratch_(Scratch()), top_(top, scratch_.top), bottom_(bottom, scratch_.bottom),
        side_(scratch_.side), distance_(scratch_.distance), points_(scratch_.points),
        inPlaneVertex_(scratch_.inPlaneVertex), uses_(scratch_.uses) {
    points_.clear(), inPlaneVertex_.clear(), uses_.clear();
  }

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
      if (s == Side::On) pinchCandidates_.push_back(v.position);
      if (s != Side::Bottom) top_.piece.AddMappedVertex(v, static_cast<std::int32_t>(i));
      if (s != Side::Top) bottom_.piece.AddMappedVertex(v, static_cast<std::int32_t>(i));
    }
    top_.firstWall = top_.piece.Vertices.size();
    bottom_.firstWall = bottom_.piece.Vertices.size();
  }

  /// An edge of the surface lay in the plane: the piece on one side may meet itself along it.
  bool EdgeInPlane() const { return edgeInPlane_; }
  /// Where a vertex of the surface lay in the plane, or the weld (or the robust cap) moved a
  /// side-wall vertex: where the plane runs nearly along a reflex edge, or close by an earlier cut
  /// point on an edge, joining points may join two sides of the surface there.
  const std::vector<Vec3>& PinchCandidates() const { return pinchCandidates_; }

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
    weld_ = WeldCutPoints(points_, tolerance_, unique_);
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
      if (!b.strips.empty() && LeaveOutOfOutline(b.leftOut, weld, unique.size(), outline)) {
        for (const CapStrip& strip : b.strips) ApplyStrip(b, strip);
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
    DropEmptyTriangles(top_.piece, top_.fresh, movedVertexInPlane_);
    DropEmptyTriangles(bottom_.piece, bottom_.fresh, movedVertexInPlane_);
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
    InsidePoints& inside = b.inside;
    inside.firstWall = b.firstWall;
    inside.at.assign(piece.Vertices.size() - b.firstWall, -1);
    bool anyInside = false;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const std::int32_t w = b.wallOf[i];
      if (!InsideCap(i) || w < 0 || static_cast<std::size_t>(w) < b.firstWall) continue;
      inside.at[static_cast<std::size_t>(w) - b.firstWall] = static_cast<std::int32_t>(i);
      anyInside = true;
    }
    if (!anyInside) return;
    TriangulateCapStrips(piece, crossedFaces_, source_.CutFaceCount, inside, b.strips);
    for (const CapStrip& strip : b.strips) b.leftOut.insert(b.leftOut.end(), strip.skipped.begin(), strip.skipped.end());
  }

  // Replaces a crossed cap's split triangles in the piece by the strip's new triangulation. The
  // old ones collapse onto a corner and go with the other empty triangles.
  void ApplyStrip(PieceBuild& b, const CapStrip& strip) {
    auto& list = b.piece.Triangles[static_cast<std::size_t>(SlicedMeshSubmesh::CutFace)];
    for (const std::size_t i : strip.oldTriangles) {
      list[i + 1] = list[i + 2] = list[i];
      b.fresh.emplace_back(static_cast<std::size_t>(SlicedMeshSubmesh::CutFace), i);
    }
    for (std::size_t i = 0; i + 2 < strip.triangles.size(); i += 3) {
      b.Add(strip.triangles[i], strip.triangles[i + 1], strip.triangles[i + 2], SlicedMeshSubmesh::CutFace, strip.cutFace);
      NoteSliver(b.piece, &strip.triangles[i]);
    }
  }

  // Three corners of a strip on one straight run of its boundary (where it meets another cap)
  // still get a triangle, thinner than the weld distance; where the other cap has one over the
  // same corners wound the other way, the two form a flat flap on the edge between the caps, and
  // that edge is then used four times. Its corners are checked when the fragment is built.
  void NoteSliver(const FragmentData& piece, const std::int32_t* corners) {
    const Vec3 a = piece.Vertices[static_cast<std::size_t>(corners[0])].position;
    const Vec3 b = piece.Vertices[static_cast<std::size_t>(corners[1])].position;
    const Vec3 c = piece.Vertices[static_cast<std::size_t>(corners[2])].position;
    const double longest = std::sqrt(std::max({(b - a).SqrLength(), (c - b).SqrLength(), (a - c).SqrLength()}));
    if (Vec3::Cross(b - a, c - a).Length() > longest * tolerance_) return;
    pinchCandidates_.insert(pinchCandidates_.end(), {a, b, c});
  }

  void MoveWall(PieceBuild& b, std::size_t point, Vec3 to) {
    const std::int32_t w = b.wallOf[point];
    if (w < 0) return;
    Vec3& p = b.piece.Vertices[static_cast<std::size_t>(w)].position;
    if (!p.ExactlyEquals(to)) {
      if (inPlaneVertex_[point]) movedVertexInPlane_ = true;
      pinchCandidates_.push_back(to);
    }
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

  struct PointUse {
    std::int32_t cutFace;  ///< the cap of the first triangle that asked for the point
    std::int32_t count;    ///< triangles that asked for it
    bool insideCap;        ///< so far only triangles of that one cap asked for it
  };
  // Memory kept between cuts (per thread), so cutting allocates little.
  struct CutScratch {
    PieceScratch top, bottom;
    std::vector<Side> side;
    std::vector<double> distance;
    std::vector<Vec3> points;
    std::vector<std::uint8_t> inPlaneVertex;
    std::vector<PointUse> uses;
  };
  static CutScratch& Scratch() {
    thread_local CutScratch scratch;
    return scratch;
  }

  const FragmentData& source_;
  Vec3 n_, o_;
  double tolerance_ = kWeldDistance;
  CutScratch& scratch_;
  PieceBuild top_, bottom_;
  std::vector<Side>& side_;
  std::vector<double>& distance_;
  std::vector<Vec3>& points_;  ///< cut points: vertices in the plane and edge crossings
  std::vector<std::uint8_t>& inPlaneVertex_;  ///< per cut point: a source vertex in the plane
  std::vector<PointUse>& uses_;
  std::vector<Vec3> unique_;        ///< welded cut points
  std::vector<std::int32_t> weld_;  ///< per cut point, its welded point
  std::int32_t face_ = -1;  ///< cap of the triangle being split (-1: not a known cap)
  std::vector<std::int32_t> crossedFaces_;
  PointIndex pointIds_;
  bool movedVertexInPlane_ = false;  ///< the weld moved a vertex that whole triangles use
  bool edgeInPlane_ = false;  ///< an edge of the surface lay in the plane
  std::vector<Vec3> pinchCandidates_;  ///< see PinchCandidates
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
  for (FragmentData* piece : {&pieces.topSlice, &pieces.bottomSlice}) {
    piece->PinchCandidates = meshData.PinchCandidates;
    piece->PinchCandidates.insert(piece->PinchCandidates.end(), cut.PinchCandidates().begin(), cut.PinchCandidates().end());
  }
  return pieces;
}

}  // namespace rubble::fracture
