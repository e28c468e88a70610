#pragma once
// Command line of rubble-fracture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fracture/fracture_options.h"
#include "platform/math/vec3.h"

namespace rubble::tool {

struct ToolOptions {
  std::string input;                       ///< OBJ file to read
  std::string output = "fragments";        ///< directory, or the OBJ file with singleFile
  bool singleFile = false;                 ///< one OBJ with one group per fragment
  bool write = true;                       ///< write OBJ files at all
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

/// The --help text.
std::string Usage();

}  // namespace rubble::tool
