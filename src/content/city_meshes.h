#pragma once
// Procedural meshes of the toon city. Building pieces are unit boxes (-0.5..0.5) that the scene
// scales to a piece's size, so every piece of one shape shares one mesh and draws instanced.
#include <cstdint>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::content {

/// The shapes a building is assembled from. Sub-mesh 0 is the wall; sub-mesh 1 the accent
/// (glass, roof or door), drawn with a second material.
enum class PieceShape : std::uint8_t { Block, Window, Door, Roof, Spire };
inline constexpr int kPieceShapeCount = 5;

MeshData PieceMesh(PieceShape shape);
/// Ground level at y = 0, length along +z. Sub-meshes: 0 body paint, 1 glass, 2 tyres, 3 lights.
MeshData CarMesh();
/// Sub-meshes: 0 trunk, 1 crown. Ground at y = 0, about 4.5 units tall.
MeshData TreeMesh(int variant);
/// Along +z, centred, about 2.6 units long. Sub-meshes: 0 body, 1 nose and fins, 2 nozzle.
MeshData MissileMesh();
/// Rough rock of radius about 1; the seed picks its bumps. One sub-mesh.
MeshData MeteorMesh(std::uint32_t seed);
/// Ground at y = 0. Sub-meshes: 0 base, 1 ring light.
MeshData LaunchPadMesh();
/// Flat rectangle on y = 0 from (x0, z0) to (x1, z1), facing up, uv in world units / uvSize.
MeshData FlatRect(float x0, float z0, float x1, float z1, float uvSize = 4.0f);

/// The pool of light a street lamp throws on the ground: a flat disc on y = 0 facing up.
MeshData LightPoolMesh(float radius);

/// A flat part of the city floor: a rectangle at height y on one sub-mesh.
struct FloorRect {
  float x0, z0, x1, z1, y;
  int submesh;
  /// Painted on what lies under it (a road marking): it hides none of it and has no sides.
  bool decal = false;
};
/// The whole city floor as one mesh: each rectangle becomes a top face (plus side faces when
/// raised above 0, e.g. kerbs). A top face leaves out what a higher rectangle that is no decal
/// covers (or an earlier one at the same height), so that each pixel of the floor is drawn once
/// (and a decal's on top).
MeshData CityFloorMesh(const std::vector<FloorRect>& rects, std::size_t submeshCount);

/// An axis-aligned rectangle of the floor plane.
struct FloorArea {
  float x0, z0, x1, z1;
};
/// The parts of r that none of covers hides, as rectangles: the grid of all their edges, cells
/// joined along x into runs and equal runs of neighbouring rows into one.
std::vector<FloorArea> UncoveredParts(const FloorArea& r, const std::vector<FloorArea>& covers);

}  // namespace rubble::content
