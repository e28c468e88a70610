#include "content/strike_meshes.h"

#include <cmath>

#include "content/mesh_builder.h"

namespace rubble::content {
namespace {

// Cylinders and cones of the builder run along y; these turn them onto +z.
const Quat kAlongZ = Quat::Euler(90, 0, 0);

// A tapered round section from z0 to z1 along +z at (x, y).
void Section(MeshBuilder& b, Vec3 at, float r0, float r1, float length, int segments, std::size_t submesh, bool caps = true) {
  b.SetTransform(Mat4::TRS(at, kAlongZ, {1, 1, 1}));
  b.AddCylinder({0, 0, 0}, r0, r1, length, segments, submesh, caps);
  b.SetTransform(Mat4::Identity());
}

// A flat slab in the xz plane at height y through four corners (root front, tip front, tip
// back, root back), thickness t, with its rim closed.
void Slab(MeshBuilder& b, Vec3 rootFront, Vec3 tipFront, Vec3 tipBack, Vec3 rootBack, float t, std::size_t submesh) {
  const Vec3 up{0, t * 0.5f, 0};
  const Vec3 p[4] = {rootFront, tipFront, tipBack, rootBack};
  b.AddQuad(p[0] + up, p[1] + up, p[2] + up, p[3] + up, {0, 1, 0}, submesh);
  b.AddQuad(p[0] - up, p[1] - up, p[2] - up, p[3] - up, {0, -1, 0}, submesh);
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = p[i], c = p[(i + 1) % 4];
    const Vec3 edge = c - a;
    Vec3 n = Vec3::Cross(edge, Vec3{0, 1, 0}).Normalized();
    const Vec3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
    if (Vec3::Dot(n, (a + c) * 0.5f - centre) < 0) n = n * -1.0f;
    b.AddQuad(a - up, c - up, c + up, a + up, n, submesh);
  }
}

// A slab mirrored to both sides of the body (x and -x).
void MirroredSlab(MeshBuilder& b, Vec3 rootFront, Vec3 tipFront, Vec3 tipBack, Vec3 rootBack, float t, std::size_t submesh) {
  Slab(b, rootFront, tipFront, tipBack, rootBack, t, submesh);
  auto m = [](Vec3 v) { return Vec3{-v.x, v.y, v.z}; };
  Slab(b, m(rootFront), m(tipFront), m(tipBack), m(rootBack), t, submesh);
}

// A vertical fin in the yz plane at x, from the root chord (z0..z1 at y0) up to a tip chord.
void Fin(MeshBuilder& b, float x, float y0, float z0, float z1, float height, float sweep, float t, std::size_t submesh,
         float lean = 0) {
  const Vec3 rootFront{x, y0, z1}, rootBack{x, y0, z0};
  const Vec3 tipBack{x + lean, y0 + height, z0 - sweep * 0.3f}, tipFront{x + lean, y0 + height, z1 - sweep};
  const Vec3 side{t * 0.5f, 0, 0};
  const Vec3 p[4] = {rootFront, tipFront, tipBack, rootBack};
  b.AddQuad(p[0] + side, p[1] + side, p[2] + side, p[3] + side, {1, 0, 0}, submesh);
  b.AddQuad(p[0] - side, p[1] - side, p[2] - side, p[3] - side, {-1, 0, 0}, submesh);
  b.AddQuad(p[1] - side, p[2] - side, p[2] + side, p[1] + side, {0, 1, 0}, submesh);
}

// A triangle seen from both faces.
void DoubleTriangle(MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, std::size_t submesh) {
  const Vec3 n = Vec3::Cross(c - a, d - a).Normalized();
  b.AddTriangle(a, c, d, n, submesh);
  b.AddTriangle(a, c, d, n * -1.0f, submesh);
}

}  // namespace

MeshData JetMesh(int variant) {
  MeshBuilder b(variant == 0 ? "jet_falcon" : "jet_raven", 4);
  if (variant == 0) {
    // Slim fuselage, pointed nose, swept wings, two canted fins, two nozzles.
    Section(b, {0, 0, -4.6f}, 0.75f, 0.8f, 6.4f, 8, 0);
    Section(b, {0, 0, 1.8f}, 0.8f, 0.0f, 3.6f, 8, 0, false);
    Section(b, {0, 0.55f, 0.2f}, 0.45f, 0.1f, 2.4f, 6, 2);
    MirroredSlab(b, {0.6f, -0.1f, 1.2f}, {4.8f, -0.1f, -2.2f}, {4.8f, -0.1f, -3.0f}, {0.6f, -0.1f, -2.8f}, 0.16f, 1);
    MirroredSlab(b, {0.6f, 0, -3.2f}, {2.2f, 0, -4.4f}, {2.2f, 0, -4.9f}, {0.6f, 0, -4.6f}, 0.12f, 1);
    Fin(b, 0.55f, 0.5f, -4.6f, -2.6f, 1.8f, 1.0f, 0.12f, 1, 0.45f);
    Fin(b, -0.55f, 0.5f, -4.6f, -2.6f, 1.8f, 1.0f, 0.12f, 1, -0.45f);
    Section(b, {0.35f, 0, -4.9f}, 0.32f, 0.38f, 0.35f, 8, 3);
    Section(b, {-0.35f, 0, -4.9f}, 0.32f, 0.38f, 0.35f, 8, 3);
  } else {
    // Wide body, blunt nose, big delta wing, one tall fin, one broad nozzle.
    Section(b, {0, 0, -4.4f}, 0.95f, 0.95f, 5.6f, 6, 0);
    Section(b, {0, 0, 1.2f}, 0.95f, 0.2f, 3.2f, 6, 0, false);
    Section(b, {0, 0.7f, -0.4f}, 0.5f, 0.15f, 2.6f, 6, 2);
    MirroredSlab(b, {0.8f, -0.15f, 1.6f}, {5.6f, -0.15f, -3.4f}, {5.6f, -0.15f, -4.0f}, {0.8f, -0.15f, -4.2f}, 0.2f, 1);
    MirroredSlab(b, {0.9f, 0.1f, 2.6f}, {1.9f, 0.1f, 1.6f}, {1.9f, 0.1f, 1.3f}, {0.9f, 0.1f, 1.2f}, 0.1f, 1);
    Fin(b, 0, 0.7f, -4.4f, -1.8f, 2.6f, 1.6f, 0.16f, 1);
    Section(b, {0, 0, -4.8f}, 0.7f, 0.85f, 0.4f, 8, 3);
  }
  return b.Build();
}

MeshData HelicopterMesh() {
  MeshBuilder b("helicopter", 3);
  b.AddBox({0, 0.1f, 0.6f}, {2.4f, 2.2f, 3.8f}, 0);
  Section(b, {0, 0.1f, 2.5f}, 1.15f, 0.55f, 1.3f, 8, 2, false);
  b.AddBox({0, 1.45f, 0.3f}, {1.2f, 0.5f, 1.6f}, 1);      // engine housing under the rotor
  Section(b, {0, 0.5f, -6.6f}, 0.22f, 0.55f, 5.4f, 6, 0);  // tail boom
  Fin(b, 0, 0.5f, -6.8f, -5.6f, 1.8f, 0.7f, 0.14f, 1);
  MirroredSlab(b, {0.2f, 0.55f, -5.4f}, {1.5f, 0.55f, -5.8f}, {1.5f, 0.55f, -6.2f}, {0.2f, 0.55f, -6.1f}, 0.1f, 1);
  for (float x : {-1.1f, 1.1f}) {
    b.AddBox({x, -1.5f, 0.5f}, {0.18f, 0.18f, 4.6f}, 1);
    b.AddBox({x * 0.85f, -1.1f, 1.5f}, {0.12f, 0.8f, 0.12f}, 1);
    b.AddBox({x * 0.85f, -1.1f, -0.6f}, {0.12f, 0.8f, 0.12f}, 1);
  }
  return b.Build();
}

MeshData RotorMesh(int blades) {
  MeshBuilder b("rotor", 1);
  blades = blades < 2 ? 2 : blades;
  b.AddCylinder({0, -0.08f, 0}, 0.08f, 0.08f, 0.16f, 8, 0);
  for (int i = 0; i < blades; ++i) {
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(blades);
    b.SetTransform(Mat4::Rotate(Quat::Euler(0, a, 0)));
    b.AddBox({0.52f, 0, 0}, {0.96f, 0.03f, 0.08f}, 0);
  }
  b.SetTransform(Mat4::Identity());
  return b.Build();
}

MeshData SpaceShipMesh(int variant) {
  MeshBuilder b(variant == 0 ? "ship_saucer" : "ship_arrow", 4);
  if (variant == 0) {
    // Two shallow cones back to back, a glass dome, a ring of lights round the rim.
    b.AddCylinder({0, 0, 0}, 6.0f, 2.2f, 1.1f, 16, 0, false);
    b.SetTransform(Mat4::Rotate(Quat::Euler(180, 0, 0)));
    b.AddCylinder({0, 0, 0}, 6.0f, 2.6f, 0.9f, 16, 1, false);
    b.SetTransform(Mat4::Identity());
    b.AddCylinder({0, -0.95f, 0}, 2.6f, 2.6f, 0.05f, 16, 1);
    b.AddCylinder({0, 1.1f, 0}, 2.2f, 1.2f, 0.9f, 12, 2);
    b.AddCylinder({0, 2.0f, 0}, 1.2f, 0.0f, 0.6f, 12, 2, false);
    for (int i = 0; i < 10; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / 10.0f;
      b.AddBox({std::cos(a) * 5.2f, 0.15f, std::sin(a) * 5.2f}, {0.5f, 0.3f, 0.5f}, 3);
    }
  } else {
    // An arrowhead hull with a raised cockpit, swept wings and two glowing engine pods.
    Section(b, {0, 0, -4.0f}, 1.2f, 1.2f, 3.0f, 6, 0);
    Section(b, {0, 0, -1.0f}, 1.2f, 0.0f, 6.0f, 6, 0, false);
    Section(b, {0, 0.9f, -1.6f}, 0.6f, 0.2f, 3.2f, 6, 2);
    MirroredSlab(b, {1.0f, 0, 0.6f}, {6.0f, 0, -3.2f}, {6.0f, 0, -4.2f}, {1.0f, 0, -4.0f}, 0.3f, 1);
    for (float x : {-3.6f, 3.6f}) {
      Section(b, {x, 0, -4.6f}, 0.7f, 0.6f, 4.2f, 8, 0);
      Section(b, {x, 0, -4.9f}, 0.5f, 0.7f, 0.3f, 8, 3);
      Section(b, {x, 0, -0.4f}, 0.6f, 0.2f, 1.0f, 8, 1, false);
    }
    Section(b, {0, 0, -4.3f}, 0.8f, 1.1f, 0.3f, 6, 3);
  }
  return b.Build();
}

MeshData DragonBodyMesh() {
  MeshBuilder b("dragon_body", 3);
  // Torso from the hips (z -3) to the chest (z 3), thickest in the middle.
  Section(b, {0, 0, -3.0f}, 1.3f, 1.8f, 3.0f, 8, 0);
  Section(b, {0, 0, 0.0f}, 1.8f, 1.3f, 3.0f, 8, 0);
  b.AddBox({0, -0.9f, 0}, {1.8f, 0.6f, 5.0f}, 1);  // belly plates
  // Neck rising forward, then the head with jaw, eyes and horns.
  b.SetTransform(Mat4::TRS({0, 0.4f, 2.8f}, Quat::Euler(60, 0, 0), {1, 1, 1}));
  b.AddCylinder({0, 0, 0}, 0.9f, 0.6f, 3.6f, 8, 0);
  b.SetTransform(Mat4::Identity());
  b.AddBox({0, 2.4f, 5.2f}, {1.5f, 1.2f, 2.0f}, 0);
  b.AddBox({0, 1.9f, 6.5f}, {1.1f, 0.6f, 1.4f}, 1);  // lower jaw
  b.AddBox({0, 2.5f, 6.5f}, {1.2f, 0.6f, 1.4f}, 0);  // snout
  for (float x : {-0.55f, 0.55f}) {
    b.AddBox({x, 2.75f, 5.9f}, {0.3f, 0.3f, 0.3f}, 2);
    b.SetTransform(Mat4::TRS({x, 2.9f, 4.5f}, Quat::Euler(-35, 0, -x * 40), {1, 1, 1}));
    b.AddCylinder({0, 0, 0}, 0.25f, 0.0f, 1.6f, 6, 1, false);
    b.SetTransform(Mat4::Identity());
  }
  // Tail: tapering sections sloping down behind the hips, spines along the back.
  Vec3 at{0, 0, -3.0f};
  float r = 1.2f;
  for (int i = 0; i < 4; ++i) {
    const float length = 2.6f;
    b.SetTransform(Mat4::TRS(at, Quat::Euler(-90.0f - 8.0f * static_cast<float>(i), 0, 0), {1, 1, 1}));
    b.AddCylinder({0, 0, 0}, r, r * 0.7f, length, 6, 0, false);
    b.SetTransform(Mat4::Identity());
    const float slope = (8.0f * static_cast<float>(i)) * kDegToRad;
    at = at + Vec3{0, -std::sin(slope) * length, -std::cos(slope) * length};
    r *= 0.7f;
  }
  Section(b, at, r, 0.0f, 1.4f, 6, 1, false);
  for (int i = 0; i < 6; ++i) {
    const float z = 2.0f - 1.1f * static_cast<float>(i);
    b.AddCylinder({0, 1.55f - 0.05f * static_cast<float>(i), z}, 0.28f, 0.0f, 0.7f, 4, 1, false);
  }
  // Four legs tucked under the body in flight.
  for (float x : {-1.1f, 1.1f})
    for (float z : {-2.2f, 1.8f}) {
      b.AddBox({x, -1.6f, z}, {0.6f, 1.4f, 0.7f}, 0);
      b.AddBox({x, -2.3f, z + 0.35f}, {0.6f, 0.3f, 1.0f}, 1);
    }
  return b.Build();
}

MeshData DragonWingMesh(int side) {
  const float s = side < 0 ? -1.0f : 1.0f;
  MeshBuilder b(side < 0 ? "dragon_wing_left" : "dragon_wing_right", 2);
  // The arm runs out to the wrist; fingers fan back from it; the membrane fills between them.
  const Vec3 root{0, 0, 0}, elbow{4.5f * s, 0.6f, 0.8f}, wrist{8.0f * s, 0.9f, 0.2f};
  const Vec3 tips[4] = {{12.0f * s, 0.6f, -1.8f}, {10.0f * s, 0.3f, -4.2f}, {7.0f * s, 0.1f, -5.0f}, {3.5f * s, 0, -3.8f}};
  const Vec3 back{0.4f * s, 0, -2.8f};
  DoubleTriangle(b, root, elbow, back, 0);
  DoubleTriangle(b, elbow, tips[3], back, 0);
  DoubleTriangle(b, elbow, wrist, tips[3], 0);
  for (int i = 0; i < 3; ++i) DoubleTriangle(b, wrist, tips[i], tips[i + 1], 0);
  auto bone = [&](Vec3 a, Vec3 c, float radius) {
    const Vec3 d = c - a;
    b.SetTransform(Mat4::TRS(a, Quat::FromToRotation(Vec3::Up(), d.Normalized()), {1, 1, 1}));
    b.AddCylinder({0, 0, 0}, radius, radius * 0.6f, d.Length(), 5, 1);
    b.SetTransform(Mat4::Identity());
  };
  bone(root, elbow, 0.35f);
  bone(elbow, wrist, 0.28f);
  for (const Vec3& tip : tips) bone(wrist, tip, 0.12f);
  return b.Build();
}

MeshData RocketMesh() {
  MeshBuilder b("rocket", 3);
  Section(b, {0, 0, -0.8f}, 0.14f, 0.14f, 1.1f, 6, 0);
  Section(b, {0, 0, 0.3f}, 0.14f, 0.0f, 0.5f, 6, 1, false);
  Section(b, {0, 0, -0.9f}, 0.1f, 0.14f, 0.1f, 6, 2);
  MirroredSlab(b, {0.1f, 0, -0.5f}, {0.35f, 0, -0.75f}, {0.35f, 0, -0.85f}, {0.1f, 0, -0.8f}, 0.03f, 1);
  return b.Build();
}

MeshData BoltMesh() {
  MeshBuilder b("bolt", 1);
  Section(b, {0, 0, -0.9f}, 0.05f, 0.22f, 0.6f, 6, 0, false);
  Section(b, {0, 0, -0.3f}, 0.22f, 0.22f, 0.8f, 6, 0, false);
  Section(b, {0, 0, 0.5f}, 0.22f, 0.0f, 0.4f, 6, 0, false);
  return b.Build();
}

}  // namespace rubble::content
