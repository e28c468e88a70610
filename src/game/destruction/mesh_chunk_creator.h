#pragma once
// Cuts a grid mesh (vertices row by row, as many per row as its bounds are wide) into square
// tiles of chunkSize x chunkSize vertices when it starts: child objects "Chunk_<x>_<z>" at
// local (x, 0, z), drawn with the source's material. The source mesh stays as it is.
#include "platform/core/component.h"

namespace rubble {

struct MeshChunkCreator : ComponentOf<MeshChunkCreator> {
  int chunkSize = 10;

  void OnStart() override { CreateMeshChunks(); }
  /// Makes the tiles; a tile that would read past the vertex list (a mesh that is not such a
  /// grid) is left out with a warning. Returns the number of tiles made.
  int CreateMeshChunks();
};

}  // namespace rubble
