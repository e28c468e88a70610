/*
 * Builds the landmark props from boxes and lathed shells. BuildLandmarkMesh clamps the detail and
 * picks the function for the kind, which adds its parts to one MeshBuilder in a single sub-mesh.
 * Parts may touch or overlap, but are not welded together: each is a closed shell by itself, which
 * a new part must be too. AddLathe leaves a shell open if its profile does not begin and end at
 * radius 0.
 */
#include "content/landmark_meshes.h"

#include <cmath>
#include <vector>

#include "content/mesh_builder.h"

namespace rubble::content {
namespace {

constexpr float kTau = 6.28318530718f;

// Surface of revolution about the y axis of a profile of (radius, height) points that starts and
// ends on the axis: a closed shell.
void AddLathe(MeshBuilder& b, Vec3 base, const std::vector<Vec2>& profile, int segments) {
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const Vec2 p0 = profile[k], p1 = profile[k + 1];
    const Vec2 d = p1 - p0;
    // A wall rising by 4.8 has d = (0, 4.8) and n = (4.8, 0), pointing away from the axis; a
    // bottom running out by 4.2 gives (0, -4.2), pointing down. A profile listed the other way
    // round would turn the shell inside out.
    const Vec2 n(d.y, -d.x);  // outward for a profile running bottom, out, up, in
    for (int s = 0; s < segments; ++s) {
      const float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
      const float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
      const float am = 0.5f * (a0 + a1);
      auto at = [&](Vec2 p, float a) { return base + Vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
      const Vec3 normal = Vec3(n.x * std::cos(am), n.y, n.x * std::sin(am)).Normalized();
      // A point on the axis is the same for every angle, so the strip narrows to a triangle there.
      // The test is exact, so profiles must give such radii as precisely 0.
      if (p0.x == 0.0f) {
        b.AddTriangle(at(p0, a0), at(p1, a0), at(p1, a1), normal);
      } else if (p1.x == 0.0f) {
        b.AddTriangle(at(p0, a0), at(p0, a1), at(p1, a0), normal);
      } else {
        b.AddQuad(at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0), normal);
      }
    }
  }
}

MeshData WaterTower(int detail) {
  MeshBuilder b("WaterTower");
  for (float x : {-2.6f, 2.6f}) {
    for (float z : {-2.6f, 2.6f}) b.AddBox({x, 4.6f, z}, {0.7f, 9.2f, 0.7f});
  }
  // The tank's underside is at 9.2, exactly where the legs end.
  AddLathe(b, {0, 0, 0}, {{0, 9.2f}, {4.2f, 9.2f}, {4.2f, 14.0f}, {3.6f, 14.6f}, {0, 16.8f}}, 16 * detail);
  return b.Build();
}

MeshData Statue(int detail) {
  MeshBuilder b("Statue");
  b.AddBox({0, 1.5f, 0}, {4.5f, 3.0f, 4.5f});
  AddLathe(b, {0, 0, 0}, {{0, 3.0f}, {1.3f, 3.0f}, {1.0f, 5.5f}, {1.5f, 7.2f}, {0.7f, 8.0f}, {0, 8.0f}}, 12 * detail);
  AddLathe(b, {0, 0, 0}, {{0, 8.0f}, {0.7f, 8.3f}, {0.95f, 9.0f}, {0.75f, 9.7f}, {0, 10.0f}}, 12 * detail);
  b.AddBox({0, 6.9f, 0}, {4.2f, 0.6f, 0.6f});  // outstretched arms
  return b.Build();
}

MeshData GlassDome(int detail) {
  MeshBuilder b("GlassDome");
  std::vector<Vec2> profile{{0, 0}, {8.0f, 0}, {8.0f, 1.4f}};
  const int rings = 10 * detail;
  for (int r = 1; r <= rings; ++r) {
    // The angle climbs to a quarter turn, 9 degrees per ring at detail 1, ending at height 1.4 +
    // 7.6 = 9.
    const float a = 0.5f * kTau / 2.0f * static_cast<float>(r) / static_cast<float>(rings);
    // The last radius is written as 0 because the cosine of a rounded quarter turn is not exactly
    // 0, and AddLathe would then miss the axis and leave a tiny hole.
    profile.emplace_back(r == rings ? 0.0f : 7.6f * std::cos(a), 1.4f + 7.6f * std::sin(a));
  }
  AddLathe(b, {0, 0, 0}, profile, 20 * detail);
  return b.Build();
}

MeshData Billboard(int detail) {
  MeshBuilder b("Billboard");
  for (float x : {-4.0f, 4.0f}) b.AddBox({x, 4.0f, 0}, {0.6f, 8.0f, 0.6f});
  // The panel as a grid of slabs side by side would not be closed together; one slab it is, with
  // more detail only on the posts' caps.
  b.AddBox({0, 9.6f, 0}, {13.0f, 5.0f, 0.7f});
  // The cone stands at the middle of the panel's top edge, 9.6 + 2.5 = 12.1.
  if (detail > 1) AddLathe(b, {0, 12.1f, 0}, {{0, 0}, {0.5f, 0}, {0, 1.2f}}, 8 * detail);
  return b.Build();
}

MeshData Wall() {
  MeshBuilder b("Wall");
  b.AddBox({0, 3.0f, 0}, {12.0f, 6.0f, 1.2f});
  return b.Build();
}

}  // namespace

const char* LandmarkName(LandmarkKind kind) {
  switch (kind) {
    case LandmarkKind::WaterTower: return "WaterTower";
    case LandmarkKind::Statue: return "Statue";
    case LandmarkKind::GlassDome: return "GlassDome";
    case LandmarkKind::Billboard: return "Billboard";
    case LandmarkKind::Wall: return "Wall";
  }
  return "Landmark";
}

MeshData BuildLandmarkMesh(LandmarkKind kind, int detail) {
  // Zero or negative detail would give no segments, leaving lathed parts empty.
  if (detail < 1) detail = 1;
  switch (kind) {
    case LandmarkKind::WaterTower: return WaterTower(detail);
    case LandmarkKind::Statue: return Statue(detail);
    case LandmarkKind::GlassDome: return GlassDome(detail);
    case LandmarkKind::Billboard: return Billboard(detail);
    case LandmarkKind::Wall: return Wall();
  }
  return {};
}

}  // namespace rubble::content
