#pragma once
// Procedural meshes of the strike units and their shots, in the toon look of the city (flat
// shaded, few faces). Every unit is built along +z (nose forward), y up, centred on its body.
#include "platform/math/mesh_data.h"

namespace rubble::content {

/// Two fighter jets: 0 a swept-wing fighter with twin fins, 1 a wide delta-wing jet with one
/// fin. About 11 units long. Sub-meshes: 0 body paint, 1 wings and fins, 2 canopy, 3 nozzles.
MeshData JetMesh(int variant);
/// Helicopter without its rotors: cabin, tail boom, fin, skids. About 12 units long.
/// Sub-meshes: 0 body paint, 1 trim and skids, 2 canopy.
MeshData HelicopterMesh();
/// Rotor blades in the xz plane turning about y, radius 1 (scaled by the scene). One sub-mesh.
MeshData RotorMesh(int blades);
/// Two spaceships: 0 a saucer with a dome and a ring of lights, 1 an arrow-shaped fighter with
/// two engine pods. About 12 units across. Sub-meshes: 0 hull, 1 trim, 2 dome or cockpit,
/// 3 lights and engine glow.
MeshData SpaceShipMesh(int variant);
/// The dragon's body without its wings: torso, neck, horned head, tail and legs, about 18 units
/// from snout to tail. Sub-meshes: 0 scales, 1 belly, horns and spines, 2 eyes.
MeshData DragonBodyMesh();
/// One wing membrane, hinged at the origin and reaching out along +x (side 1) or -x (side -1)
/// about 12 units, drawn from both faces. Sub-meshes: 0 membrane, 1 bones.
MeshData DragonWingMesh(int side);
/// A small rocket along +z, about 1.6 units long. Sub-meshes: 0 body, 1 tip and fins, 2 nozzle.
MeshData RocketMesh();
/// A bolt of light along +z, about 1.8 units long. One sub-mesh.
MeshData BoltMesh();

}  // namespace rubble::content
