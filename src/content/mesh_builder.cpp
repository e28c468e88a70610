/*
 * Collects faces into one MeshData, passing each corner and normal through the current placement
 * before storing it. Boxes and cylinders are broken down into AddQuad and AddTriangle, which alone
 * append vertices and indices, so winding and placement are handled just there. A changed
 * placement affects later faces only. Build comes last, as it computes bounds and tangents from
 * the finished vertices and gives the mesh away.
 */
#include "content/mesh_builder.h"

#include <cmath>

namespace rubble::content {

MeshBuilder::MeshBuilder(std::string name, std::size_t submeshCount) {
  data.name = std::move(name);
  data.submeshes.resize(submeshCount);
}

void MeshBuilder::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, std::size_t submesh) {
  a = placement.MultiplyPoint3x4(a);
  b = placement.MultiplyPoint3x4(b);
  c = placement.MultiplyPoint3x4(c);
  // Normalized again because a scaling placement changes the length.
  normal = placement.MultiplyVector(normal).Normalized();
  // Clockwise front faces: (b - a) x (c - a) must point along the normal.
  if (Vec3::Dot(Vec3::Cross(b - a, c - a), normal) < 0) std::swap(b, c);
  // An index past the count given to the constructor adds the sub-meshes up to it.
  if (data.submeshes.size() <= submesh) data.submeshes.resize(submesh + 1);
  const auto base = static_cast<std::uint32_t>(data.positions.size());
  for (Vec3 p : {a, b, c}) {
    data.positions.push_back(p);
    data.normals.push_back(normal);
  }
  // Planar projection keeps a usable uv on triangles.
  const Vec3 n = normal;
  // Projects along the dominant axis, in placed coordinates: a roof with normal (0, 1, 0) takes x
  // and z, so its uv does not collapse to a line.
  auto uv = [&](Vec3 p) {
    if (std::fabs(n.y) > 0.7f) return Vec2{p.x, p.z};
    if (std::fabs(n.x) > 0.7f) return Vec2{p.z, p.y};
    return Vec2{p.x, p.y};
  };
  // Must follow the swap above, so that the uvs stay in the order of the stored positions.
  data.uvs.push_back(uv(a));
  data.uvs.push_back(uv(b));
  data.uvs.push_back(uv(c));
  auto& list = data.submeshes[submesh];
  list.insert(list.end(), {base, base + 1, base + 2});
}

void MeshBuilder::AddQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, std::size_t submesh, Vec2 uv0, Vec2 uv2) {
  p0 = placement.MultiplyPoint3x4(p0);
  p1 = placement.MultiplyPoint3x4(p1);
  p2 = placement.MultiplyPoint3x4(p2);
  p3 = placement.MultiplyPoint3x4(p3);
  normal = placement.MultiplyVector(normal).Normalized();
  if (data.submeshes.size() <= submesh) data.submeshes.resize(submesh + 1);
  const auto base = static_cast<std::uint32_t>(data.positions.size());
  const Vec3 ps[4] = {p0, p1, p2, p3};
  const Vec2 uvs[4] = {uv0, {uv2.x, uv0.y}, uv2, {uv0.x, uv2.y}};
  for (int i = 0; i < 4; ++i) {
    data.positions.push_back(ps[i]);
    data.normals.push_back(normal);
    data.uvs.push_back(uvs[i]);
  }
  auto& list = data.submeshes[submesh];
  // Judged by p0, p1, p2 alone, after placement, so a mirroring placement still winds correctly.
  // The corners must form a flat, convex face, and these three must not lie on one line. Flipping
  // reorders only indices; each corner keeps its uv.
  const bool flip = Vec3::Dot(Vec3::Cross(p1 - p0, p2 - p0), normal) < 0;
  if (!flip) {
    list.insert(list.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    list.insert(list.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

// Spans half the size to each side of the centre: centre y 1 and height 2 reach from 0 to 2. Faces
// share no vertices, which makes 24, or 20 without the bottom.
void MeshBuilder::AddBox(Vec3 c, Vec3 size, std::size_t submesh, bool withBottom) {
  const Vec3 h = size * 0.5f;
  const Vec3 mn = c - h, mx = c + h;
  // +x, -x
  AddQuad({mx.x, mn.y, mn.z}, {mx.x, mn.y, mx.z}, {mx.x, mx.y, mx.z}, {mx.x, mx.y, mn.z}, {1, 0, 0}, submesh);
  AddQuad({mn.x, mn.y, mx.z}, {mn.x, mn.y, mn.z}, {mn.x, mx.y, mn.z}, {mn.x, mx.y, mx.z}, {-1, 0, 0}, submesh);
  // +z, -z
  AddQuad({mx.x, mn.y, mx.z}, {mn.x, mn.y, mx.z}, {mn.x, mx.y, mx.z}, {mx.x, mx.y, mx.z}, {0, 0, 1}, submesh);
  AddQuad({mn.x, mn.y, mn.z}, {mx.x, mn.y, mn.z}, {mx.x, mx.y, mn.z}, {mn.x, mx.y, mn.z}, {0, 0, -1}, submesh);
  // +y, -y
  AddQuad({mn.x, mx.y, mn.z}, {mx.x, mx.y, mn.z}, {mx.x, mx.y, mx.z}, {mn.x, mx.y, mx.z}, {0, 1, 0}, submesh);
  if (withBottom)
    AddQuad({mn.x, mn.y, mx.z}, {mx.x, mn.y, mx.z}, {mx.x, mn.y, mn.z}, {mn.x, mn.y, mn.z}, {0, -1, 0}, submesh);
}

void MeshBuilder::AddCylinder(Vec3 base, float r0, float r1, float height, int segments, std::size_t submesh,
                              Caps caps) {
  const bool closeBottom = caps == Caps::Bottom || caps == Caps::Both, closeTop = caps == Caps::Top || caps == Caps::Both;
  segments = segments < 3 ? 3 : segments;
  // Tilt of the side normals: radii 1 and 0 over height 2 give 0.5, so normals lean upwards; equal
  // radii give 0. A height of 0 or less divides by 1 instead.
  const float slope = (r0 - r1) / (height > 0 ? height : 1.0f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    // One normal per side, halfway between its two edges, gives flat facets.
    const Vec3 mid = (d0 + d1).Normalized();
    const Vec3 n = (mid + Vec3{0, slope, 0}).Normalized();
    const Vec3 top{0, height, 0};
    if (r1 > 0) {
      AddQuad(base + d0 * r0, base + d1 * r0, base + top + d1 * r1, base + top + d0 * r1, n, submesh);
    } else {
      // At a cone's tip both upper corners of a quad would coincide, so a single triangle is used.
      AddTriangle(base + d0 * r0, base + d1 * r0, base + top, n, submesh);
    }
    if (closeBottom) AddTriangle(base, base + d1 * r0, base + d0 * r0, {0, -1, 0}, submesh);
    // A cone has no top disc to close, whatever caps asks for.
    if (closeTop && r1 > 0) AddTriangle(base + top, base + top + d0 * r1, base + top + d1 * r1, {0, 1, 0}, submesh);
  }
}

MeshData MeshBuilder::Build() {
  data.RecalculateBounds();
  data.RecalculateTangents();
  // Moves the member out instead of copying it, so the builder is spent after this call.
  return std::move(data);
}

}  // namespace rubble::content
