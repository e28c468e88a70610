#pragma once
// A piece of a mesh under construction: surface vertices, the vertices of the cut face(s), two
// index lists (own surface, cut faces) and the outline of the current cut.
#include <array>
#include <cstdint>
#include <vector>

#include "fracture/edge_constraint.h"
#include "fracture/mesh_vertex.h"
#include "fracture/sliced_mesh_submesh.h"
#include "platform/math/bounds.h"
#include "platform/math/mesh_data.h"

namespace rubble::fracture {

class FragmentData {
 public:
  /// Empty piece with room for the given vertex count and index count.
  FragmentData(std::int32_t vertexCount = 0, std::int32_t triangleCount = 0);
  /// Piece of a whole mesh: sub-mesh 0 becomes index list 0, sub-mesh 1 (if any) index list 1.
  /// Missing normals or uvs read as zero; triangles with an index outside the vertex list are
  /// left out.
  explicit FragmentData(const MeshData& mesh);

  /// Surface vertices, including the side-wall copies of cut points.
  std::vector<MeshVertex> Vertices;
  /// Vertices of the cut face; combined index Vertices.size() + i names CutVertices[i].
  std::vector<MeshVertex> CutVertices;
  /// Index lists of sub-mesh Default and CutFace, three combined indices per triangle.
  std::array<std::vector<std::int32_t>, 2> Triangles;
  /// Outline of the current cut face, as indices into CutVertices.
  std::vector<EdgeConstraint> Constraints;
  /// Source-piece combined index -> index in Vertices (for a piece made by slicing).
  std::vector<std::int32_t> IndexMap;
  /// Box around Vertices (cut vertices excluded), set by CalculateBounds.
  ::rubble::Bounds Bounds;
  /// Per triangle of the CutFace list: the cap it belongs to (caps are numbered in the order the
  /// piece's history made them), -1 when not known (cut faces read with a mesh). A later cut
  /// that crosses a cap triangulates the cap's parts anew instead of keeping its split triangles.
  std::vector<std::int32_t> CutFaceIds;
  /// Number of caps made so far: the next cap's number.
  std::int32_t CutFaceCount = 0;
  /// A cut in the piece's history had an edge of the surface in its plane: the surface may meet
  /// itself along that edge, so the fragment is checked when it is built.
  bool MayTouchItself = false;
  /// Positions where a cut in the piece's history put a vertex in its plane or moved a side-wall
  /// vertex onto a welded point: joining points may have joined two sides of the surface there,
  /// so the fragment's edges at them are checked when it is built.
  std::vector<Vec3> PinchCandidates;

  std::int32_t vertexCount() const { return static_cast<std::int32_t>(Vertices.size() + CutVertices.size()); }
  /// Number of indices (not triangles) in both lists.
  std::int32_t triangleCount() const { return static_cast<std::int32_t>(Triangles[0].size() + Triangles[1].size()); }

  void AddMappedVertex(const MeshVertex& vertex, std::int32_t sourceIndex) {
    IndexMap[static_cast<std::size_t>(sourceIndex)] = static_cast<std::int32_t>(Vertices.size());
    Vertices.push_back(vertex);
  }
  /// Adds the vertex to both Vertices and CutVertices.
  void AddCutFaceVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    Vertices.emplace_back(position, normal, uv);
    CutVertices.emplace_back(position, normal, uv);
  }
  /// cutFace: the cap a CutFace triangle belongs to (see CutFaceIds).
  void AddTriangle(std::int32_t v1, std::int32_t v2, std::int32_t v3, SlicedMeshSubmesh subMesh,
                   std::int32_t cutFace = -1) {
    auto& list = Triangles[static_cast<std::size_t>(subMesh)];
    list.push_back(v1);
    list.push_back(v2);
    list.push_back(v3);
    if (subMesh == SlicedMeshSubmesh::CutFace) CutFaceIds.push_back(cutFace);
  }
  /// Adds the triangle with source indices mapped through IndexMap.
  void AddMappedTriangle(std::int32_t v1, std::int32_t v2, std::int32_t v3, SlicedMeshSubmesh subMesh,
                         std::int32_t cutFace = -1) {
    AddTriangle(IndexMap[static_cast<std::size_t>(v1)], IndexMap[static_cast<std::size_t>(v2)],
                IndexMap[static_cast<std::size_t>(v3)], subMesh, cutFace);
  }
  /// CutFaceIds when they match the CutFace list, else empty (the list was edited directly).
  bool HasCutFaceIds() const { return CutFaceIds.size() * 3 == Triangles[1].size(); }
  /// Copy of one index list.
  std::vector<std::int32_t> GetTriangles(std::int32_t subMeshIndex) const {
    return Triangles[static_cast<std::size_t>(subMeshIndex)];
  }

  /// Merges cut vertices at the same position (first one wins) and rewrites Constraints;
  /// returns, per cut vertex before the weld, its index after it. Uses a spatial hash; the result
  /// is identical to WeldCutFaceVerticesLinear.
  std::vector<std::int32_t> WeldCutFaceVertices();
  /// The same by a linear search per vertex (the reference for the hashed version).
  std::vector<std::int32_t> WeldCutFaceVerticesLinear();
  void CalculateBounds();
  /// Mesh of Vertices then CutVertices, with two sub-meshes (own surface, cut faces).
  MeshData ToMesh() const;

 private:
  void ApplyWeld(const std::vector<std::int32_t>& map, std::vector<MeshVertex>&& unique);
};

}  // namespace rubble::fracture
