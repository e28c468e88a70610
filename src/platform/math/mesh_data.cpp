/*
 * Derives normals, tangents and bounds from a mesh's positions, uvs and triangle lists, and checks
 * that the arrays agree. Normals must be current before tangents are built, because the tangent
 * pass reads them both to orthogonalise and to find the bitangent sign; bounds depend on positions
 * alone. The normal and tangent passes skip triangles with an index out of range, while Validate
 * reports the first problem it meets.
 */
#include "platform/math/mesh_data.h"

#include <cmath>

namespace rubble {

std::size_t MeshData::TriangleCount() const {
  std::size_t n = 0;
  // Dividing per sub-mesh drops each list's incomplete triangle: lists of 7 and 5 indices count 2
  // + 1 = 3, not 12 / 3 = 4.
  for (const auto& s : submeshes) n += s.size() / 3;
  return n;
}

void MeshData::RecalculateNormals() {
  normals.assign(positions.size(), Vec3{});
  for (const auto& sub : submeshes) {
    // Written as i + 2 < size because size - 2 is unsigned and would wrap to a huge value on an
    // empty list.
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const std::uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
      if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
      // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points outward.
      const Vec3 n = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
      // The cross product is as long as twice the triangle's area, so adding it unnormalised gives
      // larger faces more weight.
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  for (Vec3& n : normals) n = n.Normalized();
}

void MeshData::RecalculateTangents() {
  const std::size_t n = positions.size();
  if (normals.size() != n || uvs.size() != n) {
    tangents.assign(n, Vec4{1, 0, 0, 1});
    return;
  }
  std::vector<Vec3> tan(n), bit(n);
  for (const auto& sub : submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const std::uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
      if (a >= n || b >= n || c >= n) continue;
      const Vec3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
      const Vec2 d1 = uvs[b] - uvs[a], d2 = uvs[c] - uvs[a];
      const float det = d1.x * d2.y - d2.x * d1.y;
      // det is twice the signed uv area; triangles whose uvs collapse to a line or point give no
      // direction and would divide by zero.
      if (std::fabs(det) < 1e-12f) continue;
      const float r = 1.0f / det;
      const Vec3 t = (e1 * d2.y - e2 * d1.y) * r;
      const Vec3 bt = (e2 * d1.x - e1 * d2.x) * r;
      for (std::uint32_t v : {a, b, c}) {
        tan[v] += t;
        bit[v] += bt;
      }
    }
  }
  tangents.resize(n);
  for (std::size_t v = 0; v < n; ++v) {
    const Vec3 nn = normals[v];
    // Removes the part of the summed tangent that lies along the normal, leaving it perpendicular.
    Vec3 t = (tan[v] - nn * Vec3::Dot(nn, tan[v])).Normalized();
    // With no usable uv direction, any perpendicular will do; +x replaces +y when the normal is
    // nearly vertical, where the cross product would vanish.
    if (t.SqrLength() == 0.0f) {
      t = Vec3::Cross(std::fabs(nn.y) < 0.99f ? Vec3::Up() : Vec3::Right(), nn).Normalized();
    }
    // Mirrored uvs give -1: with normal +z and tangent +x the cross product is +y, so a summed
    // bitangent along -y flips the sign.
    const float w = Vec3::Dot(Vec3::Cross(nn, t), bit[v]) < 0.0f ? -1.0f : 1.0f;
    tangents[v] = Vec4(t, w);
  }
}

void MeshData::RecalculateBounds() {
  if (positions.empty()) {
    bounds = Bounds{};
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the box unless the
  // mesh reaches it.
  Vec3 mn = positions[0], mx = positions[0];
  for (const Vec3& p : positions) {
    mn = Vec3::Min(mn, p);
    mx = Vec3::Max(mx, p);
  }
  bounds.SetMinMax(mn, mx);
}

std::string MeshData::Validate() const {
  const std::size_t n = positions.size();
  if (!normals.empty() && normals.size() != n)
    return "mesh '" + name + "': " + std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices";
  if (!uvs.empty() && uvs.size() != n)
    return "mesh '" + name + "': " + std::to_string(uvs.size()) + " uvs for " + std::to_string(n) + " vertices";
  if (!tangents.empty() && tangents.size() != n)
    return "mesh '" + name + "': " + std::to_string(tangents.size()) + " tangents for " + std::to_string(n) + " vertices";
  for (std::size_t s = 0; s < submeshes.size(); ++s) {
    if (submeshes[s].size() % 3 != 0)
      return "mesh '" + name + "': sub-mesh " + std::to_string(s) + " has " + std::to_string(submeshes[s].size()) +
             " indices, not a multiple of 3";
    for (std::uint32_t i : submeshes[s]) {
      if (i >= n)
        return "mesh '" + name + "': sub-mesh " + std::to_string(s) + " index " + std::to_string(i) +
               " out of range (" + std::to_string(n) + " vertices)";
    }
  }
  return {};
}

}  // namespace rubble
