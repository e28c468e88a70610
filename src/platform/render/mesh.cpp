/*
 * Wraps mesh data so that edits made through the setters raise a version number, which tells users
 * of the mesh when their derived copies are stale. Construction and copying take a new id, and
 * destruction queues that id in a process-wide list until TakeReleasedMeshIds collects it.
 * Validation results are cached against the version, and BuildInterleaved assembles upload records
 * without altering the mesh.
 */
#include "platform/render/mesh.h"

#include <atomic>

namespace rubble {
namespace {
std::atomic<std::uint64_t> gNextMeshId{1};
std::atomic<std::int64_t> gLiveMeshes{0};
std::vector<std::uint64_t>& Released() {
  // Never destroyed: meshes held by static caches are released during exit.
  static auto* ids = new std::vector<std::uint64_t>;
  return *ids;
}
// Triangles returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<std::uint32_t> kNoIndices;
}  // namespace

namespace detail {
// Swapping empties the shared list, so an id is handed out once; a caller that drops the result
// cannot ask for it again.
std::vector<std::uint64_t> TakeReleasedMeshIds() {
  std::vector<std::uint64_t> out;
  out.swap(Released());
  return out;
}
}  // namespace detail

Mesh::Mesh() : id(gNextMeshId++) { ++gLiveMeshes; }
Mesh::Mesh(MeshData d) : data(std::move(d)), id(gNextMeshId++) { ++gLiveMeshes; }
// The version is not copied: the new mesh starts at 1 with nothing validated, whatever the source
// had reached.
Mesh::Mesh(const Mesh& other) : data(other.data), id(gNextMeshId++) { ++gLiveMeshes; }
Mesh::~Mesh() {
  Released().push_back(id);
  --gLiveMeshes;
}

std::int64_t Mesh::LiveCount() { return gLiveMeshes; }

std::shared_ptr<Mesh> Mesh::Create(MeshData d) { return std::make_shared<Mesh>(std::move(d)); }

std::shared_ptr<Mesh> Mesh::Clone() const {
  auto m = std::make_shared<Mesh>(*this);
  return m;
}

void Mesh::SetData(MeshData d) {
  data = std::move(d);
  Changed();
}

void Mesh::SetVertices(std::vector<Vec3> positions) {
  data.positions = std::move(positions);
  Changed();
}
void Mesh::SetNormals(std::vector<Vec3> normals) {
  data.normals = std::move(normals);
  Changed();
}
void Mesh::SetUvs(std::vector<Vec2> uvs) {
  data.uvs = std::move(uvs);
  Changed();
}
void Mesh::SetTangents(std::vector<Vec4> tangents) {
  data.tangents = std::move(tangents);
  Changed();
}

void Mesh::SetSubMeshCount(std::size_t count) {
  data.submeshes.resize(count);
  Changed();
}

const std::vector<std::uint32_t>& Mesh::Triangles(std::size_t submesh) const {
  return submesh < data.submeshes.size() ? data.submeshes[submesh] : kNoIndices;
}

// Indices are joined without an offset because the sub-meshes index the same vertex arrays.
std::vector<std::uint32_t> Mesh::AllTriangles() const {
  std::vector<std::uint32_t> all;
  for (const auto& s : data.submeshes) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, std::size_t submesh) {
  // Skipped slots become empty lists: setting sub-mesh 2 on a mesh that has one creates an empty
  // sub-mesh 1.
  if (submesh >= data.submeshes.size()) data.submeshes.resize(submesh + 1);
  data.submeshes[submesh] = std::move(indices);
  Changed();
}

void Mesh::SetSubMeshes(std::vector<std::vector<std::uint32_t>> submeshes) {
  data.submeshes = std::move(submeshes);
  Changed();
}

// Triangles and bounds stay as they were, so call RecalculateBounds if the new positions change
// the extent.
void Mesh::SetVertexBufferData(std::span<const MeshVertex> vertices) {
  data.positions.resize(vertices.size());
  data.normals.resize(vertices.size());
  data.uvs.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    data.positions[i] = vertices[i].position;
    data.normals[i] = vertices[i].normal;
    data.uvs[i] = vertices[i].uv;
  }
  data.tangents.clear();
  Changed();
}

void Mesh::BuildInterleaved(std::vector<MeshVertex>& out) const {
  const std::size_t n = data.positions.size();
  out.resize(n);
  // An attribute is used only when its count matches the positions. With 4 positions and 3
  // normals, the stored normals are ignored and 4 are computed.
  const bool hasN = data.normals.size() == n, hasUv = data.uvs.size() == n;
  std::vector<Vec3> computed;
  if (!hasN) {
    // The work happens in a scratch copy, which keeps this method const and leaves the version
    // alone; otherwise building an upload would itself mark the mesh as changed.
    MeshData normalsOnly;
    normalsOnly.positions = data.positions;
    normalsOnly.submeshes = data.submeshes;
    normalsOnly.RecalculateNormals();
    computed = std::move(normalsOnly.normals);
  }
  for (std::size_t i = 0; i < n; ++i) {
    out[i].position = data.positions[i];
    out[i].normal = hasN ? data.normals[i] : computed[i];
    out[i].uv = hasUv ? data.uvs[i] : Vec2{};
  }
}

void Mesh::SetBounds(const Bounds& b) {
  data.bounds = b;
  Changed();
}
void Mesh::RecalculateNormals() {
  data.RecalculateNormals();
  Changed();
}
void Mesh::RecalculateTangents() {
  data.RecalculateTangents();
  Changed();
}
void Mesh::RecalculateBounds() {
  data.RecalculateBounds();
  Changed();
}
void Mesh::Clear() {
  // Copied first because the assignment below overwrites the name along with the rest.
  const std::string keepName = data.name;
  data = MeshData{};
  data.name = keepName;
  Changed();
}

const std::string& Mesh::ValidationError() const {
  // Versions start at 1 and validatedVersion at 0, so the first call validates. The returned
  // reference is to the cache, whose text may change on a call after a later edit.
  if (validatedVersion != version) {
    validationError = data.Validate();
    validatedVersion = version;
  }
  return validationError;
}

}  // namespace rubble
