#pragma once
// The scene's debris: a fixed pool of chunk objects with its dust and collapse plume, and the
// chunk sets of the piece meshes its buildings are made of, fractured now (at load) so that no
// hit fractures anything.
#include <memory>
#include <vector>

#include "platform/math/color.h"

namespace rubble {

class Engine;
class Mesh;
class SceneObject;
struct DebrisPool;

/// The pool under a new object "Debris"; `inside` colours the chunks' broken faces.
DebrisPool& BuildDebrisPool(Engine& engine, Color inside = {0.46f, 0.41f, 0.37f, 1});

/// Fractures the piece meshes that have no chunk sets yet (cached across scenes while the meshes
/// live).
void PrepareDebris(const std::vector<std::shared_ptr<Mesh>>& pieceMeshes);

}  // namespace rubble
