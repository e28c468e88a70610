/*
 * Copies square blocks of vertices out of a grid mesh and builds a child object with its own mesh
 * for each. Every vertex of a block is located by row and column before anything is created, so a
 * block that does not fit leaves no partial child behind.
 */
#include "game/destruction/mesh_chunk_creator.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

int MeshChunkCreator::CreateMeshChunks() {
  auto* filter = Object().GetComponent<MeshFilter>();
  const Mesh* source = filter ? filter->GetMesh() : nullptr;
  if (!source) return 0;
  // A tile needs two vertices per side to form a square, and a size of 0 would keep the loops
  // below from ever advancing.
  if (chunkSize < 2) {
    Log::Warning("MeshChunkCreator on " + Object().Name() + ": chunkSize must be at least 2; no tiles made.");
    return 0;
  }
  const Vec3 size = source->GetBounds().Size();
  const auto& vertices = source->Vertices();
  auto* renderer = Object().GetComponent<MeshRenderer>();
  const int n = chunkSize;
  int made = 0, skipped = 0;
  for (int z = 0; static_cast<float>(z) < size.z; z += n) {
    for (int x = 0; static_cast<float>(x) < size.x; x += n) {
      std::vector<Vec3> tile(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
      bool inside = true;
      for (int r = 0; r < n && inside; ++r)
        for (int c = 0; c < n; ++c) {
          // The index is row times grid width plus column. For width 20 and the tile at x = 10, z
          // = 10, r = 1 and c = 2 give 20 × 11 + 12 = 232. Using double keeps large products from
          // overflowing int.
          const double at = std::trunc(static_cast<double>(size.x) * (z + r) + (x + c));
          // The negated comparison also rejects NaN, so the cast below only sees a valid index.
          if (!(at >= 0) || at >= static_cast<double>(vertices.size())) {
            inside = false;
            break;
          }
          tile[static_cast<std::size_t>(r * n + c)] = vertices[static_cast<std::size_t>(at)];
        }
      if (!inside) {
        ++skipped;
        continue;
      }
      std::vector<std::uint32_t> tris;
      for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c) {
          const auto i = static_cast<std::uint32_t>(c + r * n), below = static_cast<std::uint32_t>(c + (r + 1) * n);
          // Two triangles per grid square with the same winding. For n = 10 the first square gives
          // 0, 1, 10 and 10, 1, 11, and a tile holds 9 × 9 squares, or 162 triangles.
          tris.insert(tris.end(), {i, i + 1, below, below, i + 1, below + 1});
        }
      auto mesh = Mesh::Create();
      mesh->SetName("Chunk_" + std::to_string(x) + "_" + std::to_string(z));
      mesh->SetVertices(std::move(tile));
      mesh->SetTriangles(std::move(tris));
      mesh->RecalculateNormals();
      mesh->RecalculateBounds();
      SceneObject& chunk = Engine::Current().CreateObject(mesh->Name(), &Object());
      chunk.AddComponent<MeshFilter>().SetMesh(mesh);
      MeshRenderer& r = chunk.AddComponent<MeshRenderer>();
      // Without a source renderer or material the tile keeps whatever its new renderer starts
      // with.
      if (renderer && renderer->SharedMaterial()) r.SetSharedMaterial(renderer->SharedMaterial());
      chunk.GetTransform().SetLocalPosition({static_cast<float>(x), 0, static_cast<float>(z)});
      ++made;
    }
  }
  if (skipped > 0)
    Log::Warning("MeshChunkCreator on " + Object().Name() + ": the mesh is not a full grid of its bounds; " +
                 std::to_string(skipped) + " tile(s) left out.");
  return made;
}

}  // namespace rubble
