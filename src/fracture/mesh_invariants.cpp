/*
 * Measures meshes without changing them: whether the surface is closed, how its triangles face,
 * how flat a sub-mesh is and how much volume a set of parts keeps. CheckClosed first gives
 * vertices at one place a common id, then counts how often triangles run along each edge between
 * ids. The other checks read positions directly, without welding, and need indices that are in
 * range. Sums are kept in double so that many small triangles don't lose precision.
 */
#include "fracture/mesh_invariants.h"

#include <algorithm>
#include <cmath>

#include "fracture/mesh_volume.h"
#include "fracture/position_grid.h"
#include "fracture/radix_sort.h"
#include "fracture/tolerance.h"

namespace rubble::fracture {

std::vector<std::int32_t> WeldPositions(const std::vector<Vec3>& positions) {
  std::vector<Vec3> unique;
  return WeldSamePositions(positions, unique);
}

// Sorts vertex indices by coordinates so that equal positions become neighbours, then gives each
// run the id of its first member. A vertex with a NaN coordinate stays out of the sort and keeps
// its own index as id.
std::vector<std::int32_t> WeldExactPositions(const std::vector<Vec3>& positions) {
  std::vector<std::int32_t> id(positions.size());
  std::vector<std::int32_t> order;
  order.reserve(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vec3 p = positions[i];
    id[i] = static_cast<std::int32_t>(i);
    // A coordinate that is not a number equals nothing, not even itself; it would also break the
    // ordering below.
    if (!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z)) order.push_back(static_cast<std::int32_t>(i));
  }
  auto less = [&](std::int32_t a, std::int32_t b) {
    const Vec3 p = positions[static_cast<std::size_t>(a)], q = positions[static_cast<std::size_t>(b)];
    if (p.x != q.x) return p.x < q.x;
    if (p.y != q.y) return p.y < q.y;
    if (p.z != q.z) return p.z < q.z;
    // Ties go to the lower index, so each run starts with its earliest vertex, whose index becomes
    // the shared id.
    return a < b;
  };
  std::sort(order.begin(), order.end(), less);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(order[k]);
    const bool same = k > 0 && positions[static_cast<std::size_t>(order[k - 1])].ExactlyEquals(positions[i]);
    // Copying the predecessor's id carries the first one along the run: for equal vertices 3, 5
    // and 9, vertex 5 takes 3 and vertex 9 takes it from 5.
    id[i] = same ? id[static_cast<std::size_t>(order[k - 1])] : order[k];
  }
  return id;
}

ClosedReport CheckClosed(const MeshData& mesh, PositionWeld weld) {
  ClosedReport report;
  const std::vector<std::int32_t> id =
      weld == PositionWeld::Exact ? WeldExactPositions(mesh.positions) : WeldPositions(mesh.positions);
  const std::size_t n = mesh.positions.size();
  // Directed edges as (min, max, direction) keys, sorted and counted.
  std::vector<std::uint64_t> keys;
  for (const auto& sub : mesh.submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      if (sub[i] >= n || sub[i + 1] >= n || sub[i + 2] >= n) {
        ++report.openEdges;  // a broken index cannot close anything
        continue;
      }
      const std::int32_t a = id[sub[i]], b = id[sub[i + 1]], c = id[sub[i + 2]];
      if (a == b || b == c || c == a) {
        ++report.collapsedTriangles;
        continue;
      }
      for (auto [u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        const std::uint64_t lo = static_cast<std::uint32_t>(std::min(u, v));
        const std::uint64_t hi = static_cast<std::uint32_t>(std::max(u, v));
        // Ids are non-negative and below 2^31, so the larger fits in bits 1 to 31 and the smaller
        // from bit 33 up, with the direction in bit 0. Edge 5 to 2 gives (2 << 33) | 11 and edge 2
        // to 5 gives (2 << 33) | 10, which sort side by side.
        keys.push_back((lo << 33) | (hi << 1) | (u < v ? 0u : 1u));
      }
    }
  }
  RadixSort(keys);
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t j = i;
    std::size_t forward = 0, backward = 0;
    // Shifting out the direction bit makes both directions of an edge compare equal, so j stops at
    // the next edge.
    while (j < keys.size() && (keys[j] >> 1) == (keys[i] >> 1)) {
      ((keys[j] & 1u) ? backward : forward)++;
      ++j;
    }
    ++report.edges;
    const std::size_t uses = forward + backward;
    if (uses == 1) {
      ++report.openEdges;
    } else if (uses > 2) {
      ++report.overusedEdges;
      // Four uses split 2 and 2 are overused but balanced, so Watertight() still holds while
      // Closed() doesn't; 3 and 1 fail both.
      if (forward != backward) ++report.unbalancedEdges;
    } else if (forward != 1) {
      ++report.misorientedEdges;
    }
    i = j;
  }
  return report;
}

// Opposite-facing triangles cancel, so a closed surface held in one sub-mesh sums to about zero. A
// sub-mesh that doesn't exist gives zero.
Vec3 AreaVector(const MeshData& mesh, std::size_t submesh) {
  double x = 0, y = 0, z = 0;
  if (submesh >= mesh.submeshes.size()) return {};
  const auto& sub = mesh.submeshes[submesh];
  for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
    const Vec3 c = Vec3::Cross(mesh.positions[sub[i + 1]] - mesh.positions[sub[i]],
                               mesh.positions[sub[i + 2]] - mesh.positions[sub[i]]);
    x += 0.5 * c.x, y += 0.5 * c.y, z += 0.5 * c.z;
  }
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Adds lengths rather than vectors, so nothing cancels whatever the winding.
float Area(const MeshData& mesh, std::size_t submesh) {
  double sum = 0;
  if (submesh >= mesh.submeshes.size()) return 0.0f;
  const auto& sub = mesh.submeshes[submesh];
  for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
    sum += 0.5 * Vec3::Cross(mesh.positions[sub[i + 1]] - mesh.positions[sub[i]],
                             mesh.positions[sub[i + 2]] - mesh.positions[sub[i]])
                     .Length();
  }
  return static_cast<float>(sum);
}

float MaxDistanceFromPlane(const MeshData& mesh, std::size_t submesh, Vec3 planeNormal, Vec3 planePoint) {
  if (submesh >= mesh.submeshes.size()) return 0.0f;
  const Vec3 n = planeNormal.Normalized();
  float worst = 0.0f;
  for (std::uint32_t i : mesh.submeshes[submesh]) {
    worst = std::max(worst, std::fabs(Vec3::Dot(n, mesh.positions[i] - planePoint)));
  }
  return worst;
}

bool WoundAlong(const MeshData& mesh, std::size_t submesh, Vec3 direction, float tolerance) {
  if (submesh >= mesh.submeshes.size()) return true;
  const Vec3 d = direction.Normalized();
  const auto& sub = mesh.submeshes[submesh];
  for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
    const Vec3 c = Vec3::Cross(mesh.positions[sub[i + 1]] - mesh.positions[sub[i]],
                               mesh.positions[sub[i + 2]] - mesh.positions[sub[i]]);
    // Both sides scale with the length of c, so the triangle's size drops out and the tolerance
    // bounds a cosine: 0.001 allows about 0.06 degrees past perpendicular. A triangle of zero area
    // compares 0 with 0 and passes.
    if (Vec3::Dot(c, d) < -tolerance * c.Length()) return false;
  }
  return true;
}

double VolumeError(const MeshData& source, const std::vector<MeshData>& parts) {
  const double whole = std::fabs(SignedVolumePrecise(source));
  double sum = 0;
  for (const MeshData& p : parts) sum += SignedVolumePrecise(p);
  // An inside-out source has negative volume, and so do its parts: for -8 cut into -5 and -3, the
  // sum flips to 8 and the error is 0.
  if (SignedVolumePrecise(source) < 0) sum = -sum;
  // With no source volume to divide by, the result is the absolute volume of the parts, not a
  // ratio.
  return whole > 0 ? std::fabs(sum - whole) / whole : std::fabs(sum);
}

}  // namespace rubble::fracture
