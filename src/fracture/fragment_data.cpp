/*
 * Builds a mesh piece from a plain mesh, merges the coinciding vertices of its cut face, and turns
 * the finished piece back into a mesh. Surface and cut vertices live in two lists but share one
 * index space, surface first, which ToMesh relies on when it joins them. Both welds share
 * ApplyWeld, which renumbers the outline but leaves Triangles alone. A weld therefore has to run
 * before triangles that name the current cut vertices are added.
 */
#include "fracture/fragment_data.h"

#include "fracture/position_grid.h"
#include "fracture/tolerance.h"

namespace rubble::fracture {

FragmentData::FragmentData(std::int32_t vertexCount, std::int32_t triangleCount) {
  const std::size_t v = static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0);
  const std::size_t t = static_cast<std::size_t>(triangleCount > 0 ? triangleCount : 0);
  Vertices.reserve(v);
  CutVertices.reserve(v / 10);
  Triangles[0].reserve(t);
  Triangles[1].reserve(t / 10);
  // triangleCount counts indices, so the guess is a tenth of them at three per triangle: 3000
  // indices give room for 300 cut indices and 100 cap numbers.
  CutFaceIds.reserve(t / 30);
  IndexMap.assign(v, 0);
}

FragmentData::FragmentData(const MeshData& mesh) {
  const std::size_t n = mesh.positions.size();
  Vertices.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vertices[i] = MeshVertex(mesh.positions[i], i < mesh.normals.size() ? mesh.normals[i] : Vec3{},
                             i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{});
  }
  CutVertices.reserve(n / 10);
  // Sized to the source's vertex count because AddMappedVertex writes by source index without
  // growing the list.
  IndexMap.assign(n, 0);
  std::size_t totalIndices = 0;
  for (const auto& s : mesh.submeshes) totalIndices += s.size();
  auto copyList = [&](const std::vector<std::uint32_t>& src, std::vector<std::int32_t>& dst) {
    dst.reserve(src.size());
    for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
      // The whole triangle is dropped, not the single index, so the list stays a multiple of three
      // and later triangles keep their corners.
      if (src[i] >= n || src[i + 1] >= n || src[i + 2] >= n) continue;
      dst.push_back(static_cast<std::int32_t>(src[i]));
      dst.push_back(static_cast<std::int32_t>(src[i + 1]));
      dst.push_back(static_cast<std::int32_t>(src[i + 2]));
    }
  };
  if (!mesh.submeshes.empty()) copyList(mesh.submeshes[0], Triangles[0]);
  if (mesh.submeshes.size() > 1) {
    copyList(mesh.submeshes[1], Triangles[1]);
  } else {
    Triangles[1].reserve(totalIndices / 10);
  }
  // Sized from the copied list, after bad triangles were dropped, so there is one entry per kept
  // triangle and HasCutFaceIds holds.
  CutFaceIds.assign(Triangles[1].size() / 3, -1);
  CalculateBounds();
}

void FragmentData::ApplyWeld(const std::vector<std::int32_t>& map, std::vector<MeshVertex>&& unique) {
  for (EdgeConstraint& c : Constraints) {
    c.v1 = map[static_cast<std::size_t>(c.v1)];
    c.v2 = map[static_cast<std::size_t>(c.v2)];
  }
  unique.shrink_to_fit();
  CutVertices = std::move(unique);
}

// Cut vertices at positions A, B, A give the map 0, 1, 0 and leave two vertices; the normal and uv
// of the first A survive.
std::vector<std::int32_t> FragmentData::WeldCutFaceVerticesLinear() {
  std::vector<MeshVertex> unique;
  unique.reserve(CutVertices.size());
  std::vector<std::int32_t> map(CutVertices.size());
  for (std::size_t i = 0; i < CutVertices.size(); ++i) {
    std::int32_t found = -1;
    for (std::size_t k = 0; k < unique.size(); ++k) {
      if (SamePosition(CutVertices[i].position, unique[k].position)) {
        found = static_cast<std::int32_t>(k);
        break;
      }
    }
    if (found < 0) {
      found = static_cast<std::int32_t>(unique.size());
      unique.push_back(CutVertices[i]);
    }
    map[i] = found;
  }
  ApplyWeld(map, std::move(unique));
  return map;
}

std::vector<std::int32_t> FragmentData::WeldCutFaceVertices() {
  std::vector<MeshVertex> unique;
  unique.reserve(CutVertices.size());
  std::vector<std::int32_t> map(CutVertices.size());
  PositionGrid grid(CutVertices.size());
  for (std::size_t i = 0; i < CutVertices.size(); ++i) {
    const Vec3 p = CutVertices[i].position;
    // The linear search takes the first match in unique-list order: the smallest index.
    std::int32_t found = -1;
    grid.ForEachCandidate(p, [&](std::int32_t k) {
      if ((found < 0 || k < found) && SamePosition(p, unique[static_cast<std::size_t>(k)].position)) found = k;
    });
    if (found < 0) {
      found = static_cast<std::int32_t>(unique.size());
      unique.push_back(CutVertices[i]);
      // Only kept vertices enter the grid, so every candidate k is a valid index into unique, and
      // a later vertex is compared with survivors rather than with merged ones.
      grid.Insert(found, p);
    }
    map[i] = found;
  }
  ApplyWeld(map, std::move(unique));
  return map;
}

void FragmentData::CalculateBounds() {
  Vec3 mn(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
  Vec3 mx(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
  for (const MeshVertex& v : Vertices) {
    const Vec3 p = v.position;
    if (p.x < mn.x) mn.x = p.x;
    if (p.y < mn.y) mn.y = p.y;
    if (p.z < mn.z) mn.z = p.z;
    if (p.x > mx.x) mx.x = p.x;
    if (p.y > mx.y) mx.y = p.y;
    if (p.z > mx.z) mx.z = p.z;
  }
  Bounds.center = (mn + mx) / 2.0f;
  Bounds.extents = (mx - mn) / 2.0f;
}

MeshData FragmentData::ToMesh() const {
  MeshData mesh;
  const std::size_t n = Vertices.size() + CutVertices.size();
  mesh.positions.resize(n);
  mesh.normals.resize(n);
  mesh.uvs.resize(n);
  std::size_t k = 0;
  // This order makes the combined indices valid without rewriting: with 8 surface vertices, index
  // 10 names CutVertices[2] and lands at position 10 of the mesh.
  for (const auto* list : {&Vertices, &CutVertices}) {
    for (const MeshVertex& v : *list) {
      mesh.positions[k] = v.position;
      mesh.normals[k] = v.normal;
      mesh.uvs[k] = v.uv;
      ++k;
    }
  }
  mesh.submeshes.resize(2);
  for (std::size_t s = 0; s < 2; ++s) {
    mesh.submeshes[s].assign(Triangles[s].begin(), Triangles[s].end());
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace rubble::fracture
