#pragma once
// Closed, outward-wound test meshes with normals and uvs ((b - a) x (c - a) points outward).
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture::testing {

/// Axis-aligned box, 4 vertices per face (24 vertices, 12 triangles), one sub-mesh.
MeshData Box(Vec3 min, Vec3 max);
/// Prism over a polygon in the xz plane (star-shaped around its first point's centroid), from
/// y0 to y1. Caps are fans around an added centre vertex.
MeshData Prism(const std::vector<Vec2>& outlineXZ, float y0, float y1);
/// L of three unit squares: (0,0)-(2,1) plus (0,1)-(1,2) in xz.
std::vector<Vec2> LOutline();
/// Five-pointed star around the origin.
std::vector<Vec2> StarOutline(float outer = 1.0f, float inner = 0.4f);
/// UV sphere with poles as fans; seam vertices are duplicated.
MeshData UvSphere(float radius, int segments, int rings);
MeshData Torus(float majorRadius, float minorRadius, int segments, int sides);
/// A 3 x 3 block of separate boxes of different heights.
MeshData CityBlock();
/// All triangles reversed (inside-out).
MeshData Reversed(MeshData mesh);
/// Adds the side of cell (x, y, z) facing direction dir (-1 or 1) along axis (0 = x).
void AddCellFace(MeshData& m, int x, int y, int z, int axis, int dir, float cell);
/// Union of the unit cells (x, y, z) in [0, n)^3 with filled(x, y, z), scaled by cell: a face for
/// every cell side that borders an empty cell (two triangles, corners exactly on the grid).
template <typename Filled>
MeshData VoxelSolid(int n, float cell, Filled filled);
/// Recursive cube solid (level 1: 20 of 27 cubes kept, and so on): genus 5, 81, 1409 at levels
/// 1, 2, 3; edge length `size`.
MeshData MengerSponge(int level, float size = 1.0f);
/// Block of (2 * holes + 1)^2 x depth cells with a grid of holes x holes square tunnels along z
/// and, when crossTunnels, the same along x, crossing the first (a porous solid).
MeshData PorousBlock(int holes, int depth, bool crossTunnels, float cell = 1.0f);
/// Gear with `teeth` teeth and an axial bore, in millimetres: large flat faces made of long
/// triangle strips, as a CAD tool writes them.
MeshData GearWithBore(int teeth, float outerRadius, float rootRadius, float boreRadius, float thickness);
/// Appends b to a (indices offset), sub-mesh by sub-mesh.
MeshData Merge(const MeshData& a, const MeshData& b);

template <typename Filled>
MeshData VoxelSolid(int n, float cell, Filled filled) {
  MeshData m;
  m.submeshes.resize(1);
  auto at = [&](int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < n && y < n && z < n && filled(x, y, z);
  };
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      for (int z = 0; z < n; ++z) {
        if (!at(x, y, z)) continue;
        for (int axis = 0; axis < 3; ++axis) {
          for (int dir : {-1, 1}) {
            int d[3] = {0, 0, 0};
            d[axis] = dir;
            if (at(x + d[0], y + d[1], z + d[2])) continue;
            AddCellFace(m, x, y, z, axis, dir, cell);
          }
        }
      }
    }
  }
  m.RecalculateBounds();
  return m;
}

}  // namespace rubble::fracture::testing
