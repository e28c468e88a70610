/*
 * Wraps the mesh builder in three functions that each add one plain shape around the origin and
 * return it as a mesh; nothing is kept here between calls.
 */
#include "content/sandbox_meshes.h"

#include <cmath>

#include "content/mesh_builder.h"

namespace rubble::content {

std::shared_ptr<Mesh> PlainBox(const std::string& name, Vec3 size) {
  MeshBuilder b(name);
  b.AddBox({0, 0, 0}, size);
  return Mesh::Create(b.Build());
}

std::shared_ptr<Mesh> PlainBall(const std::string& name, float radius) {
  // Latitude bands of quads, flat shaded like the rest of the toon art.
  MeshBuilder b(name);
  constexpr int kBands = 8, kSegments = 12;
  constexpr float kPi = 3.14159265f;
  auto at = [radius](int band, int seg) {
    const float lat = kPi * static_cast<float>(band) / kBands - kPi / 2;
    const float lon = 2 * kPi * static_cast<float>(seg) / kSegments;
    return Vec3{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)} * radius;
  };
  for (int band = 0; band < kBands; ++band)
    for (int seg = 0; seg < kSegments; ++seg) {
      // seg + 1 may be 12, which is a full turn and closes the ring without wrapping the index.
      const Vec3 p0 = at(band, seg), p1 = at(band, seg + 1), p2 = at(band + 1, seg + 1), p3 = at(band + 1, seg);
      // With the ball centred on the origin, the sum of the corners points outward.
      const Vec3 n = (p0 + p1 + p2 + p3).Normalized();
      // At the poles two corners coincide (p0 and p1 at the bottom, p2 and p3 at the top), so a
      // triangle replaces the quad.
      if (band == 0) b.AddTriangle(p0, p2, p3, n);
      else if (band == kBands - 1) b.AddTriangle(p0, p1, p3, n);
      else b.AddQuad(p0, p1, p2, p3, n);
    }
  return Mesh::Create(b.Build());
}

std::shared_ptr<Mesh> PlainCylinder(const std::string& name) {
  MeshBuilder b(name);
  b.AddCylinder({0, -1, 0}, 0.5f, 0.5f, 2, 12);
  return Mesh::Create(b.Build());
}

}  // namespace rubble::content
