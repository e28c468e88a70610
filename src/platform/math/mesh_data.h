#pragma once
// Plain mesh data shared by the renderer, physics and the fracture library: parallel vertex
// arrays plus one triangle index list per sub-mesh (one material per sub-mesh). No GPU state.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/vec2.h"
#include "platform/math/vec4.h"

namespace rubble {

struct MeshData {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;    ///< empty or one per position
  std::vector<Vec2> uvs;        ///< empty or one per position
  std::vector<Vec4> tangents;   ///< empty or one per position; w is the bitangent sign
  std::vector<std::vector<std::uint32_t>> submeshes;  ///< triangle lists, 3 indices each
  Bounds bounds;

  std::size_t VertexCount() const { return positions.size(); }
  std::size_t TriangleCount() const;

  /// Area-weighted smooth normals per vertex (vertices are not welded).
  void RecalculateNormals();
  /// Tangents from positions, normals and uvs; needs normals and uvs.
  void RecalculateTangents();
  void RecalculateBounds();

  /// Empty string when the arrays agree in size and every index is in range; otherwise the
  /// reason, for a log line.
  std::string Validate() const;
};

}  // namespace rubble
