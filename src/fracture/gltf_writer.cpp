/*
 * Builds a whole tinygltf model in memory, then serialises it as one binary file or as JSON with a
 * separate buffer. WriteGltfFile creates the single buffer and the two materials first, because
 * the helpers refer to them by fixed index. AddMesh then runs once per input mesh, sending its
 * arrays through AddView, which appends the bytes, and AddAccessor, which gives them a type and
 * count. Failures come back as text.
 */
#include "fracture/gltf_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "fracture/mesh_file.h"
#include "fracture/tinygltf_config.h"

namespace rubble::fracture {
namespace {

/// Appends raw bytes to the one buffer and returns a view over them.
int AddView(tinygltf::Model& model, const void* data, std::size_t bytes, int target) {
  // Buffer 0 must already exist. The blocks passed in consist of 4-byte components, so offsets
  // stay multiples of 4 without padding: for a first mesh of 4 vertices with normals and uvs,
  // positions start at 0, normals at 48, uvs at 96 and indices at 128.
  std::vector<unsigned char>& buffer = model.buffers[0].data;
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = bytes;
  view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), p, p + bytes);
  model.bufferViews.push_back(view);
  return static_cast<int>(model.bufferViews.size()) - 1;
}

int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, std::size_t count) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  model.accessors.push_back(a);
  return static_cast<int>(model.accessors.size()) - 1;
}

void AddMesh(tinygltf::Model& model, const MeshData& m) {
  const std::size_t n = m.positions.size();
  // Positions, normals and uvs are plain float arrays in this layout already.
  static_assert(sizeof(Vec3) == 12 && sizeof(Vec2) == 8);
  const int position = AddAccessor(model, AddView(model, m.positions.data(), n * sizeof(Vec3), TINYGLTF_TARGET_ARRAY_BUFFER),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  // Readers need the position bounds.
  Vec3 lo = n ? m.positions[0] : Vec3{}, hi = lo;
  for (const Vec3& p : m.positions) {
    lo = Vec3::Min(lo, p);
    hi = Vec3::Max(hi, p);
  }
  model.accessors[static_cast<std::size_t>(position)].minValues = {lo.x, lo.y, lo.z};
  model.accessors[static_cast<std::size_t>(position)].maxValues = {hi.x, hi.y, hi.z};
  tinygltf::Primitive prim;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  prim.attributes["POSITION"] = position;
  // Attributes of one primitive must have equal counts, so an array whose length differs from the
  // positions is left out.
  if (m.normals.size() == n) {
    prim.attributes["NORMAL"] = AddAccessor(model, AddView(model, m.normals.data(), n * sizeof(Vec3), TINYGLTF_TARGET_ARRAY_BUFFER),
                                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  }
  if (m.uvs.size() == n) {
    prim.attributes["TEXCOORD_0"] = AddAccessor(model, AddView(model, m.uvs.data(), n * sizeof(Vec2), TINYGLTF_TARGET_ARRAY_BUFFER),
                                                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
  }
  tinygltf::Mesh mesh;
  mesh.name = m.name;
  // One prim is reused for the sub-meshes: each pushed copy keeps the same vertex accessors, and
  // only indices and material change.
  for (std::size_t s = 0; s < m.submeshes.size(); ++s) {
    const std::vector<std::uint32_t>& sub = m.submeshes[s];
    if (sub.empty()) continue;
    prim.indices = AddAccessor(model, AddView(model, sub.data(), sub.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                               TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, sub.size());
    // Sub-meshes after the first all share material 1.
    prim.material = s == 0 ? 0 : 1;
    mesh.primitives.push_back(prim);
  }
  model.meshes.push_back(std::move(mesh));
}

}  // namespace

std::string WriteGltfFile(const std::string& path, const std::vector<const MeshData*>& meshes, const GltfWriteOptions& options) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "rubble-fracture";
  model.buffers.emplace_back();
  // The order matters: AddMesh uses index 0 for the surface and 1 for the inside.
  for (const std::string& name : {options.surfaceMaterial, options.insideMaterial}) {
    tinygltf::Material material;
    material.name = name;
    model.materials.push_back(material);
  }
  tinygltf::Scene scene;
  scene.name = options.sceneName;
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    AddMesh(model, *meshes[i]);
    tinygltf::Node node;
    node.name = meshes[i]->name;
    // AddMesh appends exactly one mesh per call, so mesh, node and input share the index i.
    node.mesh = static_cast<int>(i);
    // A list shorter than the meshes is accepted: with 2 masses for 3 meshes, the third node gets
    // no extras.
    if (i < options.masses.size()) {
      tinygltf::Value::Object extras;
      extras["mass"] = tinygltf::Value(options.masses[i]);
      node.extras = tinygltf::Value(std::move(extras));
    }
    model.nodes.push_back(std::move(node));
    scene.nodes.push_back(static_cast<int>(i));
  }
  model.scenes.push_back(std::move(scene));
  model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  if (FormatFromPath(path) == MeshFileFormat::Glb) {
    // Straight into the file: the binary chunk is large and a stream in memory would copy it twice.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot write '" + path + "'";
    if (!writer.WriteGltfSceneToStream(&model, file, false, true)) return "the asset could not be serialised";
    // Closing flushes the buffered bytes, so a late write error shows in the stream state tested
    // next.
    file.close();
    return file ? std::string() : "cannot write '" + path + "'";
  }
  // Text: the JSON and a .bin beside it (named after the file), both written by the library.
  try {
    if (!writer.WriteGltfSceneToFile(&model, path, false, false, true, false)) return "cannot write '" + path + "'";
  } catch (const std::exception& e) {
    return "cannot write '" + path + "': " + e.what();
  }
  return {};
}

}  // namespace rubble::fracture
