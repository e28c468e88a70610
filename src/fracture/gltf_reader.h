#pragma once
// Reader of glTF 2.0 meshes, text (.gltf) and binary (.glb).
#include <string>
#include <string_view>

#include "fracture/mesh_file.h"

namespace rubble::fracture {

enum class GltfContainer { Text, Binary };

/// Parses a glTF asset: every node of the default scene (or of the first, or every root node when
/// there is no scene) that carries a mesh becomes an object, with the node's transform applied,
/// one sub-mesh per material of its triangle primitives (lists, strips and fans; points and lines
/// are left out), POSITION, NORMAL and TEXCOORD_0 read, and the node's extras "mass" kept.
/// External buffers are read from baseDir and never from outside it; images are not read.
MeshReadResult ReadGltf(std::string_view bytes, GltfContainer container, const std::string& baseDir);

}  // namespace rubble::fracture
