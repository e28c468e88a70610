#pragma once
// Extends its object's mesh: appends extra vertices (with zero normals) and whole triangles
// over them. Triangles that name a vertex outside additionalVertices are left out with a
// warning instead of producing a mesh that indexes past its vertices.
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec3.h"

namespace rubble {

struct ModifyCubeMesh : ComponentOf<ModifyCubeMesh> {
  std::vector<Vec3> additionalVertices;
  std::vector<int> additionalTriangles;  ///< three per triangle, indices into additionalVertices

  /// Returns the number of triangles appended.
  int Modify();
};

}  // namespace rubble
