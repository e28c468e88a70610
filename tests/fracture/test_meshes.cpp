/*
 * Builds closed solids by appending vertices and triangles to a MeshData. Flat-faced shapes go
 * through AddQuad, which gives a face its own four vertices, and AddTriangle, which picks the
 * winding from an outward vector, so corner order decides only the shape of a face. UvSphere and
 * Torus index a grid of shared vertices instead, and the cell solids hand a fill test to
 * VoxelSolid, which calls AddCellFace for exposed sides. Sub-mesh 0 must exist before the first
 * triangle, and bounds are recalculated once the positions are final.
 */
#include "fracture/test_meshes.h"

#include <cmath>

namespace rubble::fracture::testing {
namespace {

constexpr float kTau = 6.28318530718f;

// Grows the three arrays together, so one index names the same vertex in each of them.
std::uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound so that (b - a) x (c - a) points along outward.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
  // Reads positions already stored, so the three vertices must be added first. A zero-area
  // triangle gives a dot product of 0 and keeps the order a, b, c.
  const Vec3 n = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  auto& sub = m.submeshes[0];
  if (Vec3::Dot(n, outward) >= 0) {
    sub.insert(sub.end(), {a, b, c});
  } else {
    sub.insert(sub.end(), {a, c, b});
  }
}

// The points must run around the perimeter, in either direction, because the quad is split along
// p0-p2; a crossed order would fold it. The outward vector becomes the normal of all four corners
// exactly as passed, length included.
void AddQuad(MeshData& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward) {
  const std::uint32_t a = AddVertex(m, p0, outward, {0, 0}), b = AddVertex(m, p1, outward, {1, 0});
  const std::uint32_t c = AddVertex(m, p2, outward, {1, 1}), d = AddVertex(m, p3, outward, {0, 1});
  AddTriangle(m, a, b, c, outward);
  AddTriangle(m, a, c, d, outward);
}

}  // namespace

MeshData Box(Vec3 mn, Vec3 mx) {
  MeshData m;
  m.submeshes.resize(1);
  // Corners 0 to 3 go around the mn.y side and c[i + 4] lies straight across from c[i] at mx.y, so
  // a side wall takes two neighbours and their partners.
  const Vec3 c[8] = {{mn.x, mn.y, mn.z}, {mx.x, mn.y, mn.z}, {mx.x, mn.y, mx.z}, {mn.x, mn.y, mx.z},
                     {mn.x, mx.y, mn.z}, {mx.x, mx.y, mn.z}, {mx.x, mx.y, mx.z}, {mn.x, mx.y, mx.z}};
  AddQuad(m, c[0], c[1], c[2], c[3], {0, -1, 0});
  AddQuad(m, c[4], c[5], c[6], c[7], {0, 1, 0});
  AddQuad(m, c[0], c[1], c[5], c[4], {0, 0, -1});
  AddQuad(m, c[3], c[2], c[6], c[7], {0, 0, 1});
  AddQuad(m, c[0], c[3], c[7], c[4], {-1, 0, 0});
  AddQuad(m, c[1], c[2], c[6], c[5], {1, 0, 0});
  m.RecalculateBounds();
  return m;
}

MeshData Prism(const std::vector<Vec2>& outline, float y0, float y1) {
  MeshData m;
  m.submeshes.resize(1);
  // The fan centre is the mean of the outline points, not the area centroid. For LOutline it is
  // (1, 1), the reflex corner itself, so the two fan triangles at that corner have zero area in
  // each cap.
  Vec2 centre;
  for (Vec2 p : outline) centre += p;
  centre = centre / static_cast<float>(outline.size());
  const std::size_t n = outline.size();
  // Signed area in xz decides which side of each wall is outside.
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    // For a unit square with positive area, the edge (0, 0) to (1, 0) has d = (1, 0) and out = (0,
    // 0, -1), away from the interior at larger z.
    const Vec2 d = b - a;
    // Outward normal of edge a->b in xz for a polygon of the given orientation.
    Vec3 out = area > 0 ? Vec3(d.y, 0, -d.x) : Vec3(-d.y, 0, d.x);
    out = out.Normalized();
    AddQuad(m, {a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}, out);
  }
  // Needs y0 < y1, since the cap at y0 is the one that faces down. Caps get their own ring
  // vertices because their normals differ from those of the walls.
  for (float y : {y0, y1}) {
    const Vec3 out(0, y == y0 ? -1.0f : 1.0f, 0);
    const std::uint32_t c = AddVertex(m, {centre.x, y, centre.y}, out, {centre.x, centre.y});
    std::vector<std::uint32_t> ring;
    for (Vec2 p : outline) ring.push_back(AddVertex(m, {p.x, y, p.y}, out, {p.x, p.y}));
    for (std::size_t i = 0; i < n; ++i) AddTriangle(m, c, ring[i], ring[(i + 1) % n], out);
  }
  m.RecalculateBounds();
  return m;
}

std::vector<Vec2> LOutline() { return {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; }

std::vector<Vec2> StarOutline(float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Steps of 36 degrees starting on +x: even points are tips, odd ones valleys.
    const float a = kTau * static_cast<float>(i) / 10.0f;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

MeshData UvSphere(float radius, int segments, int rings) {
  MeshData m;
  m.submeshes.resize(1);
  auto& sub = m.submeshes[0];
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float theta = v * kTau * 0.5f;
    // The extra column repeats the first angle with u = 1, so the texture does not run backwards
    // across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float phi = u * kTau;
      const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      // Pole positions are written out exactly, because sin(theta) at a float half turn is not
      // exactly 0 and the last row would not meet in one point.
      AddVertex(m, r == 0 ? Vec3(0, radius, 0) : (r == rings ? Vec3(0, -radius, 0) : n * radius), n, {u, v});
    }
  }
  const std::uint32_t w = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = static_cast<std::uint32_t>(r) * w + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + 1, c = a + w, d = a + w + 1;
      // Outward for this parameterisation: (a, b, c) and (b, d, c).
      if (r != 0) sub.insert(sub.end(), {a, b, c});
      // In the first row a and b are both the pole, in the last row c and d are, so one triangle
      // of the pair would be flat and is left out. With 8 segments and 4 rings this leaves 2 * 8 *
      // 3 = 48 triangles.
      if (r != rings - 1) sub.insert(sub.end(), {b, d, c});
    }
  }
  m.RecalculateBounds();
  return m;
}

MeshData Torus(float R, float r, int segments, int sides) {
  MeshData m;
  m.submeshes.resize(1);
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = u * kTau;
    for (int j = 0; j <= sides; ++j) {
      const float v = static_cast<float>(j) / static_cast<float>(sides);
      const float b = v * kTau;
      const Vec3 n(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
      // Point on the tube's centre circle in the xz plane; n has unit length, so c + n * r lies on
      // the surface.
      const Vec3 c(R * std::cos(a), 0, R * std::sin(a));
      AddVertex(m, c + n * r, n, {u, v});
    }
  }
  const std::uint32_t w = static_cast<std::uint32_t>(sides + 1);
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < sides; ++j) {
      const std::uint32_t a = static_cast<std::uint32_t>(i) * w + static_cast<std::uint32_t>(j);
      const std::uint32_t b = a + 1, c = a + w, d = a + w + 1;
      // Adding the normals of opposite corners gives a direction near the middle of the quad,
      // which serves both of its triangles.
      const Vec3 out = m.normals[a] + m.normals[d];
      AddTriangle(m, a, c, b, out);
      AddTriangle(m, b, c, d, out);
    }
  }
  m.RecalculateBounds();
  return m;
}

MeshData CityBlock() {
  MeshData block;
  const float heights[9] = {1.0f, 2.5f, 1.7f, 3.1f, 0.8f, 2.2f, 1.4f, 2.9f, 1.1f};
  for (int i = 0; i < 9; ++i) {
    // Boxes 1 wide at a pitch of 1.3 leave gaps of 0.3, so the shells never touch.
    const float x = static_cast<float>(i % 3) * 1.3f, z = static_cast<float>(i / 3) * 1.3f;
    block = Merge(block, Box({x, 0, z}, {x + 1.0f, heights[i], z + 1.0f}));
  }
  return block;
}

void AddCellFace(MeshData& m, int x, int y, int z, int axis, int dir, float cell) {
  const int base[3] = {x, y, z};
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  Vec3 corner[4];
  for (int k = 0; k < 4; ++k) {
    int g[3] = {base[0], base[1], base[2]};
    // The corner stays in whole grid units until the final multiplication, so cells sharing a
    // corner compute identical floats. Cell (2, 0, 0) with axis 0 and dir 1 gives (3, 0, 0), (3,
    // 1, 0), (3, 1, 1), (3, 0, 1), times cell.
    g[axis] += dir > 0 ? 1 : 0;
    g[u] += (k == 1 || k == 2) ? 1 : 0;
    g[v] += (k >= 2) ? 1 : 0;
    corner[k] = Vec3(static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2])) * cell;
  }
  Vec3 out;
  (axis == 0 ? out.x : axis == 1 ? out.y : out.z) = static_cast<float>(dir);
  AddQuad(m, corner[0], corner[1], corner[2], corner[3], out);
}

MeshData MengerSponge(int level, float size) {
  int n = 1;
  for (int i = 0; i < level; ++i) n *= 3;
  return VoxelSolid(n, size / static_cast<float>(n), [](int x, int y, int z) {
    // Each pass tests one base-3 digit of the coordinates, finest scale first; a cell is empty if
    // two or more digits are 1 at any scale. At level 1 that removes the centre and six face
    // centres, leaving 20 of 27. Once all three are 0, no further digit can be 1.
    for (; x > 0 || y > 0 || z > 0; x /= 3, y /= 3, z /= 3) {
      if ((x % 3 == 1) + (y % 3 == 1) + (z % 3 == 1) >= 2) return false;
    }
    return true;
  });
}

MeshData PorousBlock(int holes, int depth, bool crossTunnels, float cell) {
  const int side = 2 * holes + 1;
  // VoxelSolid scans a cube, so n covers the longer extent and the fill test rejects cells beyond
  // the block.
  const int n = side > depth ? side : depth;
  return VoxelSolid(n, cell, [=](int x, int y, int z) {
    if (x >= side || y >= side || z >= depth) return false;
    if (x % 2 == 1 && y % 2 == 1) return false;  // tunnels along z
    // Keeps the last layer free of x tunnels: with depth 4, z = 1 is tunnelled but z = 3 is not,
    // which would otherwise be an open groove in the end face.
    if (crossTunnels && x < side && y % 2 == 1 && z % 2 == 1 && z < depth - 1) return false;  // along x
    return true;
  });
}

MeshData GearWithBore(int teeth, float outerRadius, float rootRadius, float boreRadius, float thickness) {
  MeshData m;
  m.submeshes.resize(1);
  const int n = teeth * 4;  // root, flank up, tip, flank down
  std::vector<Vec2> rim(static_cast<std::size_t>(n)), bore(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
    const float r = (i % 4 == 2 || i % 4 == 3) ? outerRadius : rootRadius;
    rim[static_cast<std::size_t>(i)] = Vec2(r * std::cos(a), r * std::sin(a));
    // The bore uses the same angles as the rim, so each step pairs two rim points with two bore
    // points and the annulus splits into plain quads. This needs boreRadius below rootRadius.
    bore[static_cast<std::size_t>(i)] = Vec2(boreRadius * std::cos(a), boreRadius * std::sin(a));
  }
  auto p3 = [](Vec2 p, float y) { return Vec3(p.x, y, p.y); };
  for (int i = 0; i < n; ++i) {
    const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % n);
    // Faces: top and bottom annulus strips, the rim and the bore.
    AddQuad(m, p3(rim[a], thickness), p3(rim[b], thickness), p3(bore[b], thickness), p3(bore[a], thickness), {0, 1, 0});
    AddQuad(m, p3(rim[a], 0), p3(bore[a], 0), p3(bore[b], 0), p3(rim[b], 0), {0, -1, 0});
    const Vec2 d = rim[b] - rim[a];
    AddQuad(m, p3(rim[a], 0), p3(rim[b], 0), p3(rim[b], thickness), p3(rim[a], thickness), Vec3(d.y, 0, -d.x));
    const Vec2 e = bore[b] - bore[a];
    // The bore wall faces the axis, so its normal has the opposite sign to the rim's.
    AddQuad(m, p3(bore[a], 0), p3(bore[a], thickness), p3(bore[b], thickness), p3(bore[b], 0), Vec3(-e.y, 0, e.x));
  }
  m.RecalculateBounds();
  return m;
}

// Works on its own copy. Swapping two corners flips the winding, and the normals are negated to
// match; positions do not move, so the bounds stay valid.
MeshData Reversed(MeshData mesh) {
  for (auto& sub : mesh.submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) std::swap(sub[i + 1], sub[i + 2]);
  }
  for (Vec3& n : mesh.normals) n = -n;
  return mesh;
}

MeshData Merge(const MeshData& a, const MeshData& b) {
  MeshData m = a;
  // Taken from a's size before appending: with 24 vertices in a, index 3 of b becomes 27. Normals
  // and uvs line up only if a has one per position.
  const std::uint32_t base = static_cast<std::uint32_t>(a.positions.size());
  m.positions.insert(m.positions.end(), b.positions.begin(), b.positions.end());
  m.normals.insert(m.normals.end(), b.normals.begin(), b.normals.end());
  m.uvs.insert(m.uvs.end(), b.uvs.begin(), b.uvs.end());
  if (m.submeshes.size() < b.submeshes.size()) m.submeshes.resize(b.submeshes.size());
  for (std::size_t s = 0; s < b.submeshes.size(); ++s) {
    for (std::uint32_t i : b.submeshes[s]) m.submeshes[s].push_back(i + base);
  }
  m.RecalculateBounds();
  return m;
}

}  // namespace rubble::fracture::testing
