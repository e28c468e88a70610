#pragma once
// Procedural landmark props of the cities, each one closed mesh (outward wound, normals and uvs
// on every vertex, one sub-mesh) so that it can be fractured: every shell is closed on its own.
#include "platform/math/mesh_data.h"

namespace rubble::content {

enum class LandmarkKind { WaterTower, Statue, GlassDome, Billboard, Wall };

/// The landmark with its base centred on the origin, y up. detail scales the number of segments
/// around (and rings over the dome): 1 is the city's look; higher values make finer meshes.
MeshData BuildLandmarkMesh(LandmarkKind kind, int detail = 1);

/// "WaterTower", "Statue", "GlassDome", "Billboard", "Wall".
const char* LandmarkName(LandmarkKind kind);

}  // namespace rubble::content
