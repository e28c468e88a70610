#pragma once
// Procedural models of the tank mode: four machines that read differently at a glance (a small
// fast tank, a broad heavy tank, a wheeled rocket truck, a six-wheeled armoured car), the
// soldier with a rocket tube on his shoulder, and the tank shell. Flat-shaded like the city.
//
// Every machine is two meshes: the hull (drives, ground at y = 0, nose toward +z) and the
// turret (turns about its own origin, barrel toward +z). Sub-meshes of both: 0 paint, 1 dark
// metal (tracks, wheels, barrel), 2 accent (hatches, lights).
#include <vector>

#include "platform/math/color.h"
#include "platform/math/mesh_data.h"
#include "platform/math/vec2.h"

namespace rubble::content {

enum class MachineModel { LightTank, HeavyTank, RocketTruck, ArmouredCar };

/// Where the parts of a machine meet, in the hull's space (world units).
struct MachineFrame {
  Vec3 hullSize;       ///< box that collides: full width, height, length
  Vec3 turretPivot;    ///< turret origin on the hull
  Vec3 muzzle;         ///< barrel tip in the turret's space
};

MachineFrame MachineFrameOf(MachineModel model);
MeshData MachineHullMesh(MachineModel model);
MeshData MachineTurretMesh(MachineModel model);
/// Paint and accent colour of the model.
Color MachinePaint(MachineModel model);
Color MachineAccent(MachineModel model);

/// Soldier about 1.8 units tall, feet at y = 0, facing +z. Sub-meshes: 0 uniform, 1 skin,
/// 2 dark (boots, helmet, belt).
MeshData SoldierBodyMesh();
/// The rocket tube held on the right shoulder, origin at the shoulder, firing toward +z.
/// Sub-meshes: 0 tube, 1 dark (grip, sight).
MeshData RocketTubeMesh();
/// Shoulder position on the soldier and the tube's mouth in the tube's space.
Vec3 SoldierShoulder();
Vec3 RocketTubeMouth();

/// A blunt shell 0.5 long along +z.
MeshData ShellMesh();

/// A white disc with a soft rim on a clear square, RGBA8 rows top to bottom (on-screen
/// joystick and buttons).
std::vector<std::uint8_t> DiscPixels(int size);

}  // namespace rubble::content
