/*
 * Builds the machines, soldiers, rocket tube and shell out of boxes, cylinders and quads, and
 * fills the pixels of a soft-edged disc. MachineFrameOf is the common source of dimensions: the
 * hull mesh scales its parts from the hull size, and the turret mesh runs its barrels to the
 * muzzle point. Hull and turret are separate meshes, each with its own origin. Helpers that rotate
 * the builder set its transform, add a part and restore the identity, so parts added afterwards
 * are not turned too.
 */
#include "content/vehicle_meshes.h"

#include <algorithm>
#include <cmath>

#include "content/mesh_builder.h"
#include "platform/math/mat4.h"
#include "platform/math/quat.h"

namespace rubble::content {
namespace {

// Sub-mesh indices of the machine hulls and turrets, whose builders are created with three
// sub-meshes. The soldier, rocket tube and shell use their own numbering.
constexpr std::size_t kPaint = 0, kDark = 1, kAccent = 2;

// A cylinder lying along z (barrels, tubes), starting at `from`.
void AddTube(MeshBuilder& b, Vec3 from, float radius, float length, int segments, std::size_t submesh) {
  // The builder's cylinder grows from its base along +y; a 90 degree turn about x lays it along
  // +z, so the tube spans from.z to from.z + length.
  b.SetTransform(Mat4::TRS(from, Quat::Euler(90, 0, 0), {1, 1, 1}));
  b.AddCylinder({0, 0, 0}, radius, radius, length, segments, submesh);
  b.SetTransform(Mat4::Identity());
}

// A wheel lying along x at `centre`.
void AddWheel(MeshBuilder& b, Vec3 centre, float radius, float width) {
  // Turning by -90 degrees about z sends +y to +x, so the base is moved back half a width to leave
  // the wheel centred on `centre`.
  b.SetTransform(Mat4::TRS(centre + Vec3(-width * 0.5f, 0, 0), Quat::Euler(0, 0, -90), {1, 1, 1}));
  b.AddCylinder({0, 0, 0}, radius, radius, width, 10, kDark);
  b.SetTransform(Mat4::Identity());
}

// Two track blocks with road wheels along the hull's sides.
void AddTracks(MeshBuilder& b, float width, float length, float height, int wheels) {
  for (float side : {-1.0f, 1.0f}) {
    // Tracks are 0.6 wide, so moving the centre in by 0.3 puts their outer face exactly at half
    // the hull width.
    const float x = side * (width * 0.5f - 0.3f);
    b.AddBox({x, height * 0.5f, 0}, {0.6f, height, length}, kDark);
    for (int i = 0; i < wheels; ++i) {
      // Spreads the wheels evenly from -0.4 to 0.4 of the length: four wheels on a 4.4 hull sit at
      // about -1.76, -0.59, 0.59 and 1.76. The max avoids dividing zero by zero for a single
      // wheel, which then sits at the rear end.
      const float z = -length * 0.4f + length * 0.8f * static_cast<float>(i) / static_cast<float>(std::max(1, wheels - 1));
      // The small offset lets each wheel disc stand 0.05 proud of the track's side; otherwise it
      // would be buried in the block.
      AddWheel(b, {x + side * 0.32f, height * 0.45f, z}, height * 0.38f, 0.06f);
    }
  }
}

}  // namespace

// The muzzle is given in the turret mesh's own coordinates, not the hull's. Changing it moves the
// barrel ends in MachineTurretMesh, except for the rocket truck, whose tubes are placed by fixed
// numbers.
MachineFrame MachineFrameOf(MachineModel model) {
  switch (model) {
    case MachineModel::LightTank: return {{2.8f, 1.4f, 4.4f}, {0, 1.4f, -0.2f}, {0, 0.35f, 3.0f}};
    case MachineModel::HeavyTank: return {{3.8f, 1.8f, 6.0f}, {0, 1.8f, -0.4f}, {0, 0.55f, 4.6f}};
    case MachineModel::RocketTruck: return {{2.6f, 1.9f, 5.6f}, {0, 1.9f, -1.2f}, {0, 0.7f, 1.6f}};
    case MachineModel::ArmouredCar: return {{2.6f, 1.6f, 5.0f}, {0, 1.6f, -0.3f}, {0, 0.3f, 2.4f}};
  }
  // Reached only by a value outside the enum, which gets the light tank's size and muzzle.
  return {{2.8f, 1.4f, 4.4f}, {0, 1.4f, 0}, {0, 0.35f, 3.0f}};
}

Color MachinePaint(MachineModel model) {
  switch (model) {
    case MachineModel::LightTank: return {0.47f, 0.58f, 0.30f, 1};   // olive
    case MachineModel::HeavyTank: return {0.36f, 0.38f, 0.42f, 1};   // gunmetal
    case MachineModel::RocketTruck: return {0.78f, 0.66f, 0.42f, 1}; // desert sand
    case MachineModel::ArmouredCar: return {0.24f, 0.36f, 0.55f, 1}; // navy
  }
  return Color::Gray();
}

Color MachineAccent(MachineModel model) {
  switch (model) {
    case MachineModel::LightTank: return {0.95f, 0.78f, 0.20f, 1};
    case MachineModel::HeavyTank: return {0.85f, 0.25f, 0.20f, 1};
    case MachineModel::RocketTruck: return {0.95f, 0.45f, 0.15f, 1};
    case MachineModel::ArmouredCar: return {0.95f, 0.95f, 0.95f, 1};
  }
  return Color::White();
}

MeshData MachineHullMesh(MachineModel model) {
  const MachineFrame f = MachineFrameOf(model);
  const float w = f.hullSize.x, h = f.hullSize.y, l = f.hullSize.z;
  MeshBuilder b("machine_hull", 3);
  switch (model) {
    case MachineModel::LightTank:
    case MachineModel::HeavyTank: {
      // Tracks take the lower 55 % of the height and the upper hull fills the rest: for the light
      // tank, 0.77 and then 0.63 up to 1.4.
      const float track = h * 0.55f;
      AddTracks(b, w, l, track, model == MachineModel::HeavyTank ? 6 : 4);
      b.AddBox({0, track + (h - track) * 0.5f, 0}, {w - 1.1f, h - track, l * 0.92f}, kPaint);
      // The lower hull fills the gap between the tracks' inner faces. Its top meets the upper hull
      // at the track height and its bottom stays a fifth of that height above the ground.
      b.AddBox({0, track * 0.6f, 0}, {w - 1.2f, track * 0.8f, l * 0.96f}, kPaint);
      // Sloped glacis at the nose.
      const float zf = l * 0.46f, y0 = track, y1 = h;
      // The upper edge lies on the front face of the upper hull, which is 0.92 of the length and
      // so ends at 0.46. The lower edge reaches 0.4 further forward, giving the slope.
      b.AddQuad({-(w - 1.1f) * 0.5f, y0, zf + 0.4f}, {(w - 1.1f) * 0.5f, y0, zf + 0.4f}, {(w - 1.1f) * 0.5f, y1, zf},
                {-(w - 1.1f) * 0.5f, y1, zf}, {0, 0.7f, 0.7f}, kPaint);
      b.AddBox({w * 0.25f, h - 0.05f, l * 0.38f}, {0.5f, 0.1f, 0.3f}, kAccent);   // headlamps
      b.AddBox({-w * 0.25f, h - 0.05f, l * 0.38f}, {0.5f, 0.1f, 0.3f}, kAccent);
      if (model == MachineModel::HeavyTank) {
        // Side skirts make the heavy one broad and low.
        b.AddBox({w * 0.5f - 0.05f, h * 0.55f, 0}, {0.1f, h * 0.5f, l * 0.9f}, kPaint);
        b.AddBox({-w * 0.5f + 0.05f, h * 0.55f, 0}, {0.1f, h * 0.5f, l * 0.9f}, kPaint);
        b.AddBox({0, h * 0.8f, -l * 0.47f}, {w * 0.8f, 0.5f, 0.3f}, kDark);  // rear fuel drums
      }
      break;
    }
    case MachineModel::RocketTruck: {
      // Wheel centres are one radius above y = 0, so the tyres touch the ground. The two rear
      // axles sit close together under the flatbed.
      for (float z : {l * 0.32f, -l * 0.1f, -l * 0.34f})
        for (float side : {-1.0f, 1.0f}) AddWheel(b, {side * (w * 0.5f - 0.15f), 0.5f, z}, 0.5f, 0.4f);
      b.AddBox({0, 0.9f, 0}, {w - 0.4f, 0.4f, l}, kDark);                        // chassis
      b.AddBox({0, 1.5f, l * 0.36f}, {w, 1.3f, l * 0.28f}, kPaint);               // cab
      // The cab's front face is at half the length (0.36 + 0.14), so this thin box starts right on
      // it and stands 0.02 proud, keeping its visible face off the cab's plane.
      b.AddBox({0, 1.75f, l * 0.5f + 0.01f}, {w * 0.8f, 0.5f, 0.02f}, kAccent);   // windscreen
      b.AddBox({0, 1.25f, -l * 0.15f}, {w - 0.2f, 0.3f, l * 0.65f}, kPaint);      // flatbed
      break;
    }
    case MachineModel::ArmouredCar: {
      for (float z : {l * 0.33f, 0.0f, -l * 0.33f})
        for (float side : {-1.0f, 1.0f}) AddWheel(b, {side * (w * 0.5f - 0.2f), 0.45f, z}, 0.45f, 0.35f);
      b.AddBox({0, 1.0f, 0}, {w - 0.5f, 0.9f, l}, kPaint);
      // Wedge nose and a raised rear deck.
      b.AddQuad({-(w - 0.5f) * 0.5f, 0.55f, l * 0.5f + 0.6f}, {(w - 0.5f) * 0.5f, 0.55f, l * 0.5f + 0.6f},
                {(w - 0.5f) * 0.5f, 1.45f, l * 0.5f}, {-(w - 0.5f) * 0.5f, 1.45f, l * 0.5f}, {0, 0.55f, 0.85f}, kPaint);
      // The deck spans y 1.4 to 1.6, overlapping the body, which ends at 1.45, and bringing the
      // top up to the frame's hull height.
      b.AddBox({0, 1.5f, -l * 0.2f}, {w - 0.7f, 0.2f, l * 0.5f}, kPaint);
      b.AddBox({0, 1.25f, l * 0.5f + 0.02f}, {w * 0.6f, 0.25f, 0.04f}, kAccent);
      break;
    }
  }
  return b.Build();
}

MeshData MachineTurretMesh(MachineModel model) {
  const MachineFrame f = MachineFrameOf(model);
  MeshBuilder b("machine_turret", 3);
  switch (model) {
    case MachineModel::LightTank:
      b.AddBox({0, 0.35f, 0}, {1.6f, 0.7f, 2.0f}, kPaint);
      b.AddBox({0.4f, 0.75f, -0.3f}, {0.5f, 0.1f, 0.5f}, kAccent);  // hatch
      // The barrel starts 0.1 inside the turret's front face, leaving no gap, and its length is
      // what remains to the muzzle: 3.0 - 0.9 = 2.1. A muzzle nearer than the start would make the
      // length negative.
      AddTube(b, {0, f.muzzle.y, 0.9f}, 0.12f, f.muzzle.z - 0.9f, 8, kDark);
      break;
    case MachineModel::HeavyTank:
      b.AddBox({0, 0.5f, 0}, {2.4f, 1.0f, 2.8f}, kPaint);
      b.AddBox({0, 1.05f, -0.5f}, {1.2f, 0.15f, 1.0f}, kAccent);
      b.AddBox({0, 0.55f, -1.6f}, {2.0f, 0.7f, 0.5f}, kPaint);  // bustle
      AddTube(b, {0, f.muzzle.y, 1.3f}, 0.2f, f.muzzle.z - 1.3f, 10, kDark);
      // The brake is a wider sleeve over the last 0.6 of the barrel, ending flush at the muzzle.
      AddTube(b, {0, f.muzzle.y, f.muzzle.z - 0.6f}, 0.28f, 0.6f, 10, kDark);  // muzzle brake
      break;
    case MachineModel::RocketTruck:
      // A pod of rocket tubes on a turntable.
      b.AddCylinder({0, 0, 0}, 0.9f, 0.9f, 0.25f, 12, kDark);
      b.AddBox({0, 0.7f, 0.2f}, {2.0f, 0.9f, 2.6f}, kPaint);
      // Six tubes in two rows of three poke 0.1 out of the pod's front at z 1.5. They end at 1.6,
      // and their rows average y 0.7, which matches the frame's muzzle; move both together.
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
          AddTube(b, {-0.6f + 0.6f * static_cast<float>(col), 0.5f + 0.4f * static_cast<float>(row), 1.45f}, 0.15f, 0.15f,
                  8, kAccent);
      break;
    case MachineModel::ArmouredCar:
      b.AddCylinder({0, 0, 0}, 0.75f, 0.6f, 0.6f, 10, kPaint);
      AddTube(b, {0, f.muzzle.y, 0.4f}, 0.09f, f.muzzle.z - 0.4f, 8, kDark);
      b.AddBox({0, 0.65f, -0.2f}, {0.4f, 0.1f, 0.4f}, kAccent);
      break;
  }
  return b.Build();
}

// The soldier stands on y = 0 facing +z and is about 1.83 tall. Sub-mesh 0 holds the clothes, 1
// the head, and 2 the boots, belt and helmet.
MeshData SoldierBodyMesh() {
  MeshBuilder b("soldier", 3);
  b.AddBox({-0.15f, 0.1f, 0.05f}, {0.22f, 0.2f, 0.34f}, 2);   // boots
  b.AddBox({0.15f, 0.1f, 0.05f}, {0.22f, 0.2f, 0.34f}, 2);
  b.AddBox({-0.15f, 0.55f, 0}, {0.2f, 0.7f, 0.22f}, 0);       // legs
  b.AddBox({0.15f, 0.55f, 0}, {0.2f, 0.7f, 0.22f}, 0);
  b.AddBox({0, 0.95f, 0}, {0.52f, 0.1f, 0.3f}, 2);            // belt
  b.AddBox({0, 1.25f, 0}, {0.56f, 0.55f, 0.32f}, 0);          // torso
  b.AddBox({-0.36f, 1.2f, 0.08f}, {0.16f, 0.55f, 0.18f}, 0);  // arms
  // Unlike the hanging arm on the other side, this one is short in y and long in z, so it reaches
  // forward, below the point SoldierShoulder returns.
  b.AddBox({0.36f, 1.3f, 0.18f}, {0.16f, 0.18f, 0.45f}, 0);
  b.AddBox({0, 1.62f, 0}, {0.26f, 0.26f, 0.26f}, 1);          // head
  b.AddBox({0, 1.78f, 0}, {0.32f, 0.1f, 0.34f}, 2);           // helmet
  return b.Build();
}

Vec3 SoldierShoulder() { return {0.3f, 1.5f, 0}; }
Vec3 RocketTubeMouth() { return {0, 0, 0.9f}; }

MeshData RocketTubeMesh() {
  MeshBuilder b("rocket_tube", 2);
  // Starts at -0.6 and runs 1.5, so it ends at z 0.9, the point RocketTubeMouth returns; the two
  // must change together.
  AddTube(b, {0, 0, -0.6f}, 0.09f, 1.5f, 8, 0);
  b.AddBox({0, -0.15f, 0.1f}, {0.06f, 0.22f, 0.08f}, 1);  // grip
  b.AddBox({-0.12f, 0.06f, 0.2f}, {0.06f, 0.1f, 0.14f}, 1);  // sight
  return b.Build();
}

MeshData ShellMesh() {
  MeshBuilder b("shell", 1);
  AddTube(b, {0, 0, -0.25f}, 0.12f, 0.35f, 8, 0);
  // AddTube has one radius, so the pointed nose is placed by hand where the tube ends, at -0.25 +
  // 0.35 = 0.1. The whole shell then runs from -0.25 to 0.25.
  b.SetTransform(Mat4::TRS({0, 0, 0.1f}, Quat::Euler(90, 0, 0), {1, 1, 1}));
  b.AddCylinder({0, 0, 0}, 0.12f, 0.0f, 0.15f, 8, 0);
  b.SetTransform(Mat4::Identity());
  return b.Build();
}

// Returns rows of four bytes per pixel, with the disc in the alpha channel. Sizes below 2 are
// raised to 2, so the buffer is larger than such a caller asked for.
std::vector<std::uint8_t> DiscPixels(int size) {
  size = std::max(2, size);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  const float c = 0.5f * static_cast<float>(size), r = c - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distances are measured from pixel centres, hence the half, which keeps the disc symmetric
      // for odd and even sizes. At size 64 the radius is 31: alpha is full up to distance 30.5 and
      // zero from 31.5.
      const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Opaque inside, a one-pixel soft edge so the circle does not look jagged.
      const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
      // Colour is white even where alpha is zero, so blending between neighbouring pixels does not
      // darken the rim.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * 255.0f);
    }
  return px;
}

}  // namespace rubble::content
