#pragma once
// Reader of Wavefront OBJ meshes (v, vt, vn, f; polygons are fanned into triangles).
#include <istream>
#include <string>
#include <string_view>

#include "platform/math/mesh_data.h"

namespace rubble::fracture {

struct ObjReadResult {
  bool ok = false;
  std::string error;  ///< reason with the line number when !ok
  MeshData mesh;      ///< one sub-mesh holding every face; normals and uvs always present
  bool generatedNormals = false;  ///< the file had no normals for some faces: all were computed
  bool generatedUvs = false;      ///< the file had no texture coordinates for some faces: all were projected
};

/// Parses OBJ text. Groups, objects and materials are read past; all faces go to sub-mesh 0.
ObjReadResult ReadObj(std::istream& in);
/// The same, with the faces that follow "usemtl cutFaceMaterial" in sub-mesh 1 (fragments
/// written by the fracture tool keep their cut faces apart this way); the mesh then always has
/// two sub-meshes.
ObjReadResult ReadObj(std::istream& in, std::string_view cutFaceMaterial);
/// Opens and parses a file; a missing or unreadable file is an error, not an exception.
ObjReadResult ReadObjFile(const std::string& path, std::string_view cutFaceMaterial = {});

}  // namespace rubble::fracture
