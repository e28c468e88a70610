#pragma once
// Command line of rubble-fracture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fracture/fracture_options.h"
#include "platform/math/vec3.h"

namespace rubble::tool {

/// How fragments are written.
enum class OutputFormat {
  Obj,   ///< a folder of OBJ files and prefractured.json (or one OBJ file with singleFile)
  Gltf,  ///< one glTF file (and its .bin) with a node per fragment
  Glb,   ///< one binary glTF file with a node per fragment
};

struct ToolOptions {
  std::string input;                       ///< mesh file to read (.obj, .gltf, .glb, .stl, .ply)
  std::string output = "fragments";        ///< directory, or the file with singleFile or a glTF format
  OutputFormat format = OutputFormat::Obj; ///< --format, or the output's extension
  bool singleFile = false;                 ///< one OBJ with one object per fragment
  bool write = true;                       ///< write fragment files at all
  std::uint32_t seed = 0;                  ///< seed of the random cut normals
  fracture::FractureOptions fracture;      ///< pieces, axes, parts, texture scale and offset
  std::optional<Vec3> sliceNormal;         ///< one cut by this plane instead of a fracture
  std::optional<Vec3> sliceOrigin;         ///< plane point; the bounds centre when absent
  std::string insideMaterial = "inside";   ///< material name written for cut faces
  bool allowOpen = false;                  ///< accept meshes that are not closed
  bool overwrite = false;                  ///< replace the fragments of an earlier run in output
  float mass = 1.0f;                       ///< mass shared out over a prefractured set (kg)
  bool help = false;
};

struct ParseResult {
  std::optional<ToolOptions> options;
  std::string error;  ///< set when options is empty
};

ParseResult ParseArguments(const std::vector<std::string>& args);

/// The file a glTF format writes: the output itself when it ends in .gltf or .glb, otherwise
/// prefractured.glb (or .gltf) inside the output folder.
std::string GltfOutputFile(const ToolOptions& options);

/// The --help text.
std::string Usage();

}  // namespace rubble::tool
