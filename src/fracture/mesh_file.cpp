/*
 * Picks a parser for a mesh and flattens what it returns. ReadMeshFile takes the format from the
 * path's extension, loads the bytes and hands them to ReadMeshBytes, which calls the reader for
 * that format; failures come back as text in the result, with ok left false. MergeForFracture is a
 * separate later step that joins the objects of a result into one mesh.
 */
#include "fracture/mesh_file.h"

#include <cctype>
#include <filesystem>

#include "fracture/file_bytes.h"
#include "fracture/gltf_reader.h"
#include "fracture/obj_reader.h"
#include "fracture/ply_reader.h"
#include "fracture/stl_reader.h"

namespace rubble::fracture {

MeshFileFormat FormatFromPath(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: in "v1.2/rock" the dot is at 2 and the slash
  // at 4, so the path has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return MeshFileFormat::Unknown;
  std::string ext(path.substr(dot + 1));
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast to unsigned char first.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "obj") return MeshFileFormat::Obj;
  if (ext == "gltf") return MeshFileFormat::Gltf;
  if (ext == "glb") return MeshFileFormat::Glb;
  if (ext == "stl") return MeshFileFormat::Stl;
  if (ext == "ply") return MeshFileFormat::Ply;
  return MeshFileFormat::Unknown;
}

const char* FormatName(MeshFileFormat format) {
  switch (format) {
    case MeshFileFormat::Obj: return "OBJ";
    case MeshFileFormat::Gltf: return "glTF";
    case MeshFileFormat::Glb: return "binary glTF";
    case MeshFileFormat::Stl: return "STL";
    case MeshFileFormat::Ply: return "PLY";
    case MeshFileFormat::Unknown: break;
  }
  return "mesh";
}

MeshReadResult ReadMeshBytes(std::string_view bytes, MeshFileFormat format, const std::string& baseDir) {
  MeshReadResult result;
  if (bytes.empty()) {
    result.error = "the file is empty";
    return result;
  }
  // A binary glTF carries its magic whatever it is called; a text glTF never starts with it.
  if (format == MeshFileFormat::Gltf && bytes.starts_with("glTF")) format = MeshFileFormat::Glb;
  switch (format) {
    case MeshFileFormat::Obj: return ReadObj(bytes);
    case MeshFileFormat::Gltf: return ReadGltf(bytes, GltfContainer::Text, baseDir);
    case MeshFileFormat::Glb: return ReadGltf(bytes, GltfContainer::Binary, baseDir);
    case MeshFileFormat::Stl: return ReadStl(bytes);
    case MeshFileFormat::Ply: return ReadPly(bytes);
    case MeshFileFormat::Unknown: break;
  }
  result.error = "unknown mesh format (reads .obj, .gltf, .glb, .stl and .ply)";
  return result;
}

MeshReadResult ReadMeshFile(const std::string& path) {
  MeshReadResult result;
  const MeshFileFormat format = FormatFromPath(path);
  if (format == MeshFileFormat::Unknown) {
    const std::string ext = std::filesystem::path(path).extension().string();
    // extension() keeps its dot, so the message quotes, say, '.abc'.
    result.error = (ext.empty() ? std::string("no file extension") : "unknown file extension '" + ext + "'") +
                   ": reads .obj, .gltf, .glb, .stl and .ply";
    return result;
  }
  FileBytes file;
  // Open is given result.error to hold the reason, and ok is still false from its default.
  if (!file.Open(path, result.error)) return result;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare name such as "rock.gltf" has an empty parent path. It becomes "." because an empty
  // baseDir would forbid external buffers altogether.
  return ReadMeshBytes(file.View(), format, folder.empty() ? std::string(".") : folder.string());
}

MeshData MergeForFracture(const std::vector<MeshObject>& objects, std::string_view cutFaceMaterial) {
  MeshData merged;
  if (!objects.empty()) merged.name = objects.front().mesh.name;
  merged.submeshes.resize(cutFaceMaterial.empty() ? 1 : 2);
  for (const MeshObject& object : objects) {
    const MeshData& m = object.mesh;
    // Taken before this object's vertices are appended, so it is the offset of its indices: after
    // a first object with 8 vertices, index 2 of the second becomes 10.
    const auto base = static_cast<std::uint32_t>(merged.positions.size());
    merged.positions.insert(merged.positions.end(), m.positions.begin(), m.positions.end());
    // Normals and uvs are appended without padding, so they line up with the positions only if
    // each object has one per vertex.
    merged.normals.insert(merged.normals.end(), m.normals.begin(), m.normals.end());
    merged.uvs.insert(merged.uvs.end(), m.uvs.begin(), m.uvs.end());
    for (std::size_t s = 0; s < m.submeshes.size(); ++s) {
      // A sub-mesh beyond the end of the materials list has no name to compare and goes to
      // sub-mesh 0.
      const bool cut = !cutFaceMaterial.empty() && s < object.materials.size() && object.materials[s] == cutFaceMaterial;
      std::vector<std::uint32_t>& target = merged.submeshes[cut ? 1 : 0];
      for (std::uint32_t i : m.submeshes[s]) target.push_back(base + i);
    }
  }
  merged.RecalculateBounds();
  return merged;
}

}  // namespace rubble::fracture
