#include "mesh_input_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fracture/finite_check.h"
#include "fracture/mesh_volume.h"

namespace rubble::tool {
namespace {

double Largest(Vec3 v) { return std::max({std::fabs(double{v.x}), std::fabs(double{v.y}), std::fabs(double{v.z})}); }

std::string Point(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", double{v.x}, double{v.y}, double{v.z});
  return buf;
}

// Twice the area of every triangle, summed in double: zero when all of them are degenerate.
double SurfaceMeasure(const MeshData& mesh) {
  double sum = 0;
  for (const auto& sub : mesh.submeshes)
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const Vec3 a = mesh.positions[sub[i]], b = mesh.positions[sub[i + 1]], c = mesh.positions[sub[i + 2]];
      const double ux = double{b.x} - a.x, uy = double{b.y} - a.y, uz = double{b.z} - a.z;
      const double vx = double{c.x} - a.x, vy = double{c.y} - a.y, vz = double{c.z} - a.z;
      const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
      sum += std::sqrt(cx * cx + cy * cy + cz * cz);
    }
  return sum;
}

}  // namespace

std::string CheckFractureInput(const MeshData& mesh, const ToolOptions& o) {
  // Positions first: normals the reader made from faces too large to measure are NaN already.
  double reach = 0;
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const double r = Largest(mesh.positions[i]);
    if (!(r <= kMaxCoordinate))
      return "vertex " + std::to_string(i) + " at " + Point(mesh.positions[i]) +
             " is too far out for the cuts' 32-bit arithmetic (at most 1e15 from the origin); scale or move the mesh "
             "closer to the origin";
    reach = std::max(reach, r);
  }
  if (const std::string bad = fracture::FindNonFinite(mesh); !bad.empty()) return bad;
  if (SurfaceMeasure(mesh) <= 0)
    return "no triangle has any area (all vertices on one point or one line): there is nothing to cut";

  // Cap texture coordinates are positions times the scale plus the offset.
  const double scale = std::max(std::fabs(double{o.fracture.textureScale.x}), std::fabs(double{o.fracture.textureScale.y}));
  const double offset = std::max(std::fabs(double{o.fracture.textureOffset.x}), std::fabs(double{o.fracture.textureOffset.y}));
  if (reach * scale + offset > kMaxCoordinate)
    return "--texture-scale and --texture-offset make cut-face texture coordinates beyond 1e15 on this mesh";
  if (o.sliceNormal && Largest(*o.sliceNormal) > kMaxCoordinate)
    return "the --slice normal " + Point(*o.sliceNormal) + " is too long (components at most 1e15)";
  if (o.sliceOrigin && Largest(*o.sliceOrigin) > kMaxCoordinate)
    return "the --slice origin " + Point(*o.sliceOrigin) + " is too far out (at most 1e15 from the origin)";

  // The prefractured set shares the mass out by volume: a mesh that encloses none gives none.
  if (o.write && !o.singleFile && fracture::SignedVolumePrecise(mesh) == 0)
    return "the mesh encloses no volume, so its fragments would have no mass; use --single-file or --no-write "
           "to cut it anyway";
  return {};
}

}  // namespace rubble::tool
