#pragma once
// Reading the mesh files artists export (OBJ, glTF 2.0 text and binary, STL, PLY) into plain
// mesh data: one entry point that picks the reader from the file's extension and checks that the
// contents agree, one result type for every format. No engine types: the fracture tool, the
// game's set loader and importers all read through here.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture {

enum class MeshFileFormat { Unknown, Obj, Gltf, Glb, Stl, Ply };

/// One object of a file: an OBJ object ("o"), a glTF node with a mesh, an STL solid, or a whole
/// PLY file.
struct MeshObject {
  /// Named after the object; one sub-mesh per material in the order of first use; normals and uvs
  /// always present (computed or projected where the file has none). Positions are in the file's
  /// root space (glTF node transforms applied), in the file's units.
  MeshData mesh;
  /// Material name per sub-mesh; empty where the file names none.
  std::vector<std::string> materials;
  /// Mass stored with a glTF node (extras "mass", kilograms); 0 where the file gives none.
  double mass = 0;
};

struct MeshReadResult {
  bool ok = false;
  /// Why the file cannot be used, when !ok; names the line, byte offset or element where it helps.
  std::string error;
  /// When ok: at least one object, and at least one triangle over all objects.
  std::vector<MeshObject> objects;
  bool generatedNormals = false;  ///< some object had no normals (or not for every corner): computed
  bool generatedUvs = false;      ///< some object had no texture coordinates: projected
};

/// The format a path names by its extension (any case); Unknown for anything else.
MeshFileFormat FormatFromPath(std::string_view path);
/// "OBJ", "glTF", "binary glTF", "STL", "PLY" (for messages).
const char* FormatName(MeshFileFormat format);

/// Reads a mesh file of any known format; a missing, empty, unreadable or malformed file is an
/// error with its reason, never an exception. glTF buffers named by relative URI are read from
/// the file's folder only.
MeshReadResult ReadMeshFile(const std::string& path);

/// Parses file contents already in memory; baseDir is the folder of external glTF buffers (empty:
/// none may be named).
MeshReadResult ReadMeshBytes(std::string_view bytes, MeshFileFormat format, const std::string& baseDir = {});

/// The form the fracture library cuts: every object in one mesh with two sub-meshes, the triangles
/// of every material except cutFaceMaterial in sub-mesh 0 and those of cutFaceMaterial (the cut
/// faces of fragments written earlier) in sub-mesh 1. Named after the first object.
MeshData MergeForFracture(const std::vector<MeshObject>& objects, std::string_view cutFaceMaterial = {});

}  // namespace rubble::fracture
