#include "fracture/cap_mesh.h"

#include <utility>

#include "fracture/constrained_triangulator.h"
#include "fracture/mesh_vertex.h"
#include "fracture/robust_cap.h"

namespace rubble::fracture {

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

}  // namespace rubble::fracture
