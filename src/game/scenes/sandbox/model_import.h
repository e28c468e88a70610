#pragma once
// Reading a player's own model file for the Sandbox: the file is checked (a regular file, not
// empty, a mesh format, not too many triangles, finite coordinates, a real size), read into the
// form the fracture library cuts, and scaled so its largest side is kModelSize units with its
// base centred on the origin. No engine types: it runs on a worker thread as well as on the main
// one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble {

/// What an import refuses beyond.
struct ModelLimits {
  static constexpr std::size_t kMaxTriangles = 2'000'000;
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{1} << 30;  // 1 GiB
  std::size_t maxTriangles = kMaxTriangles;
  std::uintmax_t maxBytes = kMaxBytes;
};

/// The size the largest side of an imported model is scaled to (world units).
inline constexpr float kModelSize = 6;
/// Name of the material the cut faces of fragments carry (a file of fragments read back keeps
/// its cut faces in the second sub-mesh under this name).
inline constexpr const char* kModelInsideMaterial = "ImportInside";

struct ImportedMesh {
  std::string path;
  std::string name;   ///< the file's name without its folder
  /// The whole model as shown: one sub-mesh per material of the file (materials[i] names the
  /// material of sub-mesh i; empty where the file names none).
  MeshData display;
  std::vector<std::string> materials;
  /// The form the fracture library cuts: the surface in sub-mesh 0, cut faces read from the file
  /// (if any) in sub-mesh 1. With several materials (taggedMaterials) every surface vertex
  /// carries its material's index in its texture coordinate's whole part (the models are drawn
  /// untextured), so the pieces can be sorted back by material: see SplitByMaterialTag.
  MeshData fracture;
  bool taggedMaterials = false;
  std::size_t triangles = 0;
  float scale = 1;       ///< file units to world units
  bool closed = false;   ///< every edge shared by two triangles running opposite ways
  std::size_t openEdges = 0, overusedEdges = 0, misorientedEdges = 0;
  double volume = 0;     ///< enclosed volume after scaling (meaningful when closed)
};

struct ModelLoadResult {
  std::shared_ptr<const ImportedMesh> model;  ///< null when refused
  /// Why the file was refused, or (with a model) what the player should know about it.
  std::string message;
};

/// For a model with taggedMaterials: a fragment's surface (sub-mesh 0) split into one sub-mesh
/// per material of the model, its cut faces after them (sub-mesh materialCount).
void SplitByMaterialTag(MeshData& fragment, std::size_t materialCount);

/// Reads and checks one file. Never throws, never blocks on a pipe or a device: only regular
/// files are read.
ModelLoadResult LoadModelFile(const std::string& path, const ModelLimits& limits = {});

}  // namespace rubble
