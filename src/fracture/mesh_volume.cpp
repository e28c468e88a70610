/*
 * Computes mesh volume by summing signed tetrahedra between the origin and each triangle.
 * Tetrahedra of faces turned towards the origin count negative and cancel what lies outside a
 * closed mesh.
 */
#include "fracture/mesh_volume.h"

#include <cmath>

namespace rubble::fracture {

float SignedVolumeOfTriangle(Vec3 p1, Vec3 p2, Vec3 p3) {
  const float v321 = p3.x * p2.y * p1.z;
  const float v231 = p2.x * p3.y * p1.z;
  const float v312 = p3.x * p1.y * p2.z;
  const float v132 = p1.x * p3.y * p2.z;
  const float v213 = p2.x * p1.y * p3.z;
  const float v123 = p1.x * p2.y * p3.z;
  // One sixth of the scalar triple product p1 . (p2 x p3). The unit points on x, y and z, in that
  // order, give 1/6; swapping two of them flips the sign.
  return (v123 + v312 + v231 - v321 - v132 - v213) * 0.16666667f;
}

float Volume(const MeshData& mesh) {
  float sum = 0.0f;
  const std::size_t n = mesh.positions.size();
  for (const auto& sub : mesh.submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      if (sub[i] >= n || sub[i + 1] >= n || sub[i + 2] >= n) continue;
      sum += SignedVolumeOfTriangle(mesh.positions[sub[i]], mesh.positions[sub[i + 1]], mesh.positions[sub[i + 2]]);
    }
  }
  // A mesh wound inside out gives the same result.
  return std::fabs(sum);
}

double SignedVolumePrecise(const MeshData& mesh) {
  double sum = 0.0;
  const std::size_t n = mesh.positions.size();
  for (const auto& sub : mesh.submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      if (sub[i] >= n || sub[i + 1] >= n || sub[i + 2] >= n) continue;
      const Vec3 a = mesh.positions[sub[i]], b = mesh.positions[sub[i + 1]], c = mesh.positions[sub[i + 2]];
      // Widening before the products keeps their rounding out of the sum.
      const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z, cx = c.x, cy = c.y, cz = c.z;
      sum += (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6.0;
    }
  }
  return sum;
}

}  // namespace rubble::fracture
