#pragma once
// Small helper that appends faces to a MeshData: every face gets its own vertices (flat shading,
// the toon look) and its triangles are wound so that their front side faces the given normal.
#include <cstdint>

#include "platform/math/mat4.h"
#include "platform/math/mesh_data.h"

namespace rubble::content {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name, std::size_t submeshCount = 1);

  /// Quad p0..p3 (in order around the face) on a sub-mesh; uvs span 0..uvScale.
  void AddQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, std::size_t submesh = 0, Vec2 uvScale = {1, 1}) {
    AddQuad(p0, p1, p2, p3, normal, submesh, {0, 0}, uvScale);
  }
  /// The same with the texture coordinates of p0 (uv0) and p2 (uv2) given.
  void AddQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, std::size_t submesh, Vec2 uv0, Vec2 uv2);
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, std::size_t submesh = 0);
  /// Axis-aligned box (centre, full size) with six outward faces.
  void AddBox(Vec3 center, Vec3 size, std::size_t submesh = 0, bool withBottom = true);
  /// Which ends of a cylinder are closed.
  enum class Caps { None = 0, Bottom = 1, Top = 2, Both = 3 };
  /// Cylinder along y from the base up by height; radius1 at the top (0 makes a cone).
  void AddCylinder(Vec3 base, float radius0, float radius1, float height, int segments, std::size_t submesh,
                   Caps caps);
  /// The same, both ends closed or both open.
  void AddCylinder(Vec3 base, float radius0, float radius1, float height, int segments, std::size_t submesh = 0,
                   bool caps = true) {
    AddCylinder(base, radius0, radius1, height, segments, submesh, caps ? Caps::Both : Caps::None);
  }
  /// Everything added later goes through this placement (identity to stop).
  void SetTransform(const Mat4& m) { placement = m; }

  /// Finishes the mesh: bounds and tangents.
  MeshData Build();

 private:
  MeshData data;
  Mat4 placement = Mat4::Identity();
};

}  // namespace rubble::content
