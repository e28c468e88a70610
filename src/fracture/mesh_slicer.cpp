#include "fracture/mesh_slicer.h"

#include <vector>

#include "fracture/constrained_triangulator.h"
#include "fracture/math_utils.h"
#include "fracture/robust_cap.h"
#include "fracture/tolerance.h"
#include "fracture/vector3_extensions.h"

namespace rubble::fracture {
namespace {

struct Cut {
  const FragmentData& source;
  Vec3 n, o;
  FragmentData& top;
  FragmentData& bottom;
  const std::vector<std::uint8_t>& side;  // 1 = top, per combined index

  // The two triangles on either side of an edge meet it from opposite directions, and a cap
  // edge lies on the side-wall edge it closes. Intersecting every segment from the same end (the
  // one that sorts first) gives all of them the same point to the bit; otherwise rounding, which
  // grows without bound as the plane grazes the segment, can open gaps wider than the weld
  // tolerance in the outline of the next cut.
  bool Intersect(Vec3 a, Vec3 b, Vec3& x, float& s) const {
    const bool swap = PositionLess(b, a);
    const Vec3 p = swap ? b : a, q = swap ? a : b;
    bool ok = MathUtils::LinePlaneIntersection(p, q, n, o, x, s);
    if (!ok && !SamePosition(n, Vec3{})) {
      // The side test put the two ends on opposite sides, so the plane does cross this edge; the
      // intersection failed only on rounding (a parameter just outside 0..1) or because the edge
      // is shorter than the tolerance. Dropping the triangle would leave a hole in both pieces:
      // take the crossing clamped to the edge instead.
      const float d = Vec3::Dot(n, q - p);
      float t = d != 0.0f ? Vec3::Dot(n, o - p) / d : 0.5f;
      if (!(t >= 0.0f)) t = 0.0f;
      if (t > 1.0f) t = 1.0f;
      s = t;
      x = p + (q - p) * t;
      ok = true;
    }
    if (swap) s = 1.0f - s;
    return ok;
  }
  static bool PositionLess(Vec3 a, Vec3 b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
  }

  const MeshVertex& Vertex(std::int32_t i) const {
    const std::size_t count = source.Vertices.size();
    const std::size_t k = static_cast<std::size_t>(i);
    return k < count ? source.Vertices[k] : source.CutVertices[k - count];
  }

  // v3 is alone on its side; v3BelowCutPlane says that side is the bottom.
  void SplitTriangle(std::int32_t v1Idx, std::int32_t v2Idx, std::int32_t v3Idx, SlicedMeshSubmesh subMesh,
                     bool v3BelowCutPlane) const {
    const MeshVertex& v1 = Vertex(v1Idx);
    const MeshVertex& v2 = Vertex(v2Idx);
    const MeshVertex& v3 = Vertex(v3Idx);
    Vec3 x13, x23;
    float s13 = 0.0f, s23 = 0.0f;
    if (!Intersect(v1.position, v3.position, x13, s13)) return;
    if (!Intersect(v2.position, v3.position, x23, s23)) return;

    const Vec3 normal13 = (v1.normal + (v3.normal - v1.normal) * s13).Normalized();
    const Vec3 normal23 = (v2.normal + (v3.normal - v2.normal) * s23).Normalized();
    const Vec2 uv13 = v1.uv + (v3.uv - v1.uv) * s13;
    const Vec2 uv23 = v2.uv + (v3.uv - v2.uv) * s23;

    top.AddCutFaceVertex(x13, normal13, uv13);
    top.AddCutFaceVertex(x23, normal23, uv23);
    bottom.AddCutFaceVertex(x13, normal13, uv13);
    bottom.AddCutFaceVertex(x23, normal23, uv23);

    const std::int32_t t13 = static_cast<std::int32_t>(top.Vertices.size()) - 2, t23 = t13 + 1;
    const std::int32_t b13 = static_cast<std::int32_t>(bottom.Vertices.size()) - 2, b23 = b13 + 1;
    const std::int32_t tc13 = static_cast<std::int32_t>(top.CutVertices.size()) - 2, tc23 = tc13 + 1;
    const std::int32_t bc13 = static_cast<std::int32_t>(bottom.CutVertices.size()) - 2, bc23 = bc13 + 1;
    auto mt = [&](std::int32_t v) { return top.IndexMap[static_cast<std::size_t>(v)]; };
    auto mb = [&](std::int32_t v) { return bottom.IndexMap[static_cast<std::size_t>(v)]; };

    if (v3BelowCutPlane) {
      top.AddTriangle(t23, t13, mt(v2Idx), subMesh);
      top.AddTriangle(t13, mt(v1Idx), mt(v2Idx), subMesh);
      bottom.AddTriangle(mb(v3Idx), b13, b23, subMesh);
      top.Constraints.emplace_back(tc13, tc23);
      bottom.Constraints.emplace_back(bc23, bc13);
    } else {
      top.AddTriangle(t13, t23, mt(v3Idx), subMesh);
      bottom.AddTriangle(mb(v1Idx), mb(v2Idx), b13, subMesh);
      bottom.AddTriangle(mb(v2Idx), b23, b13, subMesh);
      top.Constraints.emplace_back(tc23, tc13);
      bottom.Constraints.emplace_back(bc13, bc23);
    }
  }

  void SplitTriangles(SlicedMeshSubmesh subMesh) const {
    const std::vector<std::int32_t>& tris = source.Triangles[static_cast<std::size_t>(subMesh)];
    const std::size_t combined = side.size();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      const std::int32_t v1 = tris[i], v2 = tris[i + 1], v3 = tris[i + 2];
      if (static_cast<std::size_t>(v1) >= combined || static_cast<std::size_t>(v2) >= combined ||
          static_cast<std::size_t>(v3) >= combined) {
        continue;  // index outside the piece: nothing to cut
      }
      const int code = side[static_cast<std::size_t>(v1)] << 2 | side[static_cast<std::size_t>(v2)] << 1 |
                       side[static_cast<std::size_t>(v3)];
      switch (code) {
        case 0b111: top.AddMappedTriangle(v1, v2, v3, subMesh); break;
        case 0b000: bottom.AddMappedTriangle(v1, v2, v3, subMesh); break;
        case 0b110: SplitTriangle(v1, v2, v3, subMesh, true); break;
        case 0b101: SplitTriangle(v3, v1, v2, subMesh, true); break;
        case 0b011: SplitTriangle(v2, v3, v1, subMesh, true); break;
        case 0b001: SplitTriangle(v1, v2, v3, subMesh, false); break;
        case 0b010: SplitTriangle(v3, v1, v2, subMesh, false); break;
        case 0b100: SplitTriangle(v2, v3, v1, subMesh, false); break;
        default: break;
      }
    }
  }
};

}  // namespace

SlicedPieces MeshSlicer::Slice(const FragmentData& meshData, Vec3 sliceNormal, Vec3 sliceOrigin, Vec2 textureScale,
                               Vec2 textureOffset) {
  SlicedPieces pieces{FragmentData(meshData.vertexCount(), meshData.triangleCount()),
                      FragmentData(meshData.vertexCount(), meshData.triangleCount())};
  FragmentData& top = pieces.topSlice;
  FragmentData& bottom = pieces.bottomSlice;

  const std::size_t nv = meshData.Vertices.size();
  const std::size_t combined = nv + meshData.CutVertices.size();
  std::vector<std::uint8_t> side(combined);
  for (std::size_t i = 0; i < combined; ++i) {
    const MeshVertex& v = i < nv ? meshData.Vertices[i] : meshData.CutVertices[i - nv];
    const bool above = Vector3Extensions::IsAbovePlane(v.position, sliceNormal, sliceOrigin);
    side[i] = above ? 1 : 0;
    (above ? top : bottom).AddMappedVertex(v, static_cast<std::int32_t>(i));
  }

  const Cut cut{meshData, sliceNormal, sliceOrigin, top, bottom, side};
  cut.SplitTriangles(SlicedMeshSubmesh::Default);
  cut.SplitTriangles(SlicedMeshSubmesh::CutFace);

  FillCutFaces(top, bottom, -sliceNormal, textureScale, textureOffset);
  return pieces;
}

void MeshSlicer::FillCutFaces(FragmentData& topSlice, FragmentData& bottomSlice, Vec3 sliceNormal, Vec2 textureScale,
                              Vec2 textureOffset) {
  const std::size_t rawCount = topSlice.CutVertices.size();
  // Kept for the robust cap, which welds the raw points by its own rule.
  std::vector<Vec3> rawPositions(rawCount);
  for (std::size_t k = 0; k < rawCount; ++k) rawPositions[k] = topSlice.CutVertices[k].position;
  const std::vector<EdgeConstraint> rawOutline = topSlice.Constraints;
  const std::vector<std::int32_t> weld = topSlice.WeldCutFaceVertices();
  // Each cut vertex was added to Vertices (the side wall) and CutVertices together, in the same
  // order in both pieces, after all mapped vertices. Give every side-wall copy the position of
  // the welded vertex that stands for it: points within the tolerance then agree to the bit, so
  // the walls and the cap meet without slivers and later cuts find one point, not a cluster.
  for (FragmentData* piece : {&topSlice, &bottomSlice}) {
    if (piece->Vertices.size() < rawCount || (piece == &bottomSlice && piece->CutVertices.size() != rawCount)) continue;
    const std::size_t base = piece->Vertices.size() - rawCount;
    for (std::size_t k = 0; k < rawCount; ++k) {
      piece->Vertices[base + k].position = topSlice.CutVertices[static_cast<std::size_t>(weld[k])].position;
    }
  }
  if (topSlice.CutVertices.size() < 3) return;

  ConstrainedTriangulator triangulator(topSlice.CutVertices, topSlice.Constraints, sliceNormal);
  std::vector<std::int32_t> triangles = triangulator.Triangulate();

  std::vector<Vec3> welded(topSlice.CutVertices.size());
  for (std::size_t i = 0; i < welded.size(); ++i) welded[i] = topSlice.CutVertices[i].position;
  if (!triangulator.gaveUp && CapClosesOutline(welded, topSlice.Constraints, triangles, sliceNormal)) {
    const std::size_t n = topSlice.CutVertices.size();
    const float f = triangulator.normalizationScaleFactor;
    bottomSlice.CutVertices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 c = triangulator.points[i].coords;
      const Vec2 uv(textureOffset.x + textureScale.x * (f * c.x), textureOffset.y + textureScale.y * (f * c.y));
      const Vec3 p = topSlice.CutVertices[i].position;
      topSlice.CutVertices[i] = MeshVertex(p, sliceNormal, uv);
      bottomSlice.CutVertices[i] = MeshVertex(p, -sliceNormal, uv);
    }
  } else {
    // The triangulation left an outline edge out, left a point out, folded, or ran out of its
    // budget: a cap that does not close the piece. Build the cap again the robust way, from the
    // raw cut points, and move the side walls onto its points.
    RobustCap cap = BuildRobustCap(rawPositions, rawOutline, sliceNormal);
    for (FragmentData* piece : {&topSlice, &bottomSlice}) {
      if (piece->Vertices.size() < rawCount) continue;
      const std::size_t base = piece->Vertices.size() - rawCount;
      for (std::size_t k = 0; k < rawCount; ++k) {
        piece->Vertices[base + k].position = cap.positions[static_cast<std::size_t>(cap.rawToPoint[k])];
      }
    }
    const std::size_t n = cap.positions.size();
    topSlice.CutVertices.resize(n);
    bottomSlice.CutVertices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 c = cap.planeCoords[i];
      const Vec2 uv(textureOffset.x + textureScale.x * c.x, textureOffset.y + textureScale.y * c.y);
      topSlice.CutVertices[i] = MeshVertex(cap.positions[i], sliceNormal, uv);
      bottomSlice.CutVertices[i] = MeshVertex(cap.positions[i], -sliceNormal, uv);
    }
    topSlice.Constraints = rawOutline;
    for (EdgeConstraint& e : topSlice.Constraints) {
      if (e.v1 >= 0 && static_cast<std::size_t>(e.v1) < rawCount) e.v1 = cap.rawToPoint[static_cast<std::size_t>(e.v1)];
      if (e.v2 >= 0 && static_cast<std::size_t>(e.v2) < rawCount) e.v2 = cap.rawToPoint[static_cast<std::size_t>(e.v2)];
    }
    triangles = std::move(cap.triangles);
  }

  const std::int32_t nT = static_cast<std::int32_t>(topSlice.Vertices.size());
  const std::int32_t nB = static_cast<std::int32_t>(bottomSlice.Vertices.size());
  auto& topList = topSlice.Triangles[static_cast<std::size_t>(SlicedMeshSubmesh::CutFace)];
  auto& bottomList = bottomSlice.Triangles[static_cast<std::size_t>(SlicedMeshSubmesh::CutFace)];
  topList.reserve(topList.size() + triangles.size());
  bottomList.reserve(bottomList.size() + triangles.size());
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const std::int32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    topSlice.AddTriangle(nT + a, nT + b, nT + c, SlicedMeshSubmesh::CutFace);
    bottomSlice.AddTriangle(nB + a, nB + c, nB + b, SlicedMeshSubmesh::CutFace);
  }
}

}  // namespace rubble::fracture
