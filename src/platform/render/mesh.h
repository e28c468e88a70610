#pragma once
// The mesh asset drawn by mesh renderers. It wraps the plain MeshData with a version number so
// the renderer uploads GPU buffers lazily, once per change. Meshes are shared through
// std::shared_ptr: a mesh filter may point at a shared asset or at its object's own instance.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble {

/// One interleaved vertex record as uploaded in bulk: 32 bytes.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};
static_assert(sizeof(MeshVertex) == 32, "interleaved vertex records are 32 bytes");

class Mesh {
 public:
  Mesh();
  explicit Mesh(MeshData data);
  ~Mesh();
  /// Copies keep the data and get a new identity (a fresh GPU upload).
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  static std::shared_ptr<Mesh> Create(MeshData data = {});
  /// Meshes alive now (a soak watches it for leaks).
  static std::int64_t LiveCount();
  /// An independent copy, used as a per-object instance.
  std::shared_ptr<Mesh> Clone() const;

  const std::string& Name() const { return data.name; }
  void SetName(std::string name) { data.name = std::move(name); }

  const MeshData& Data() const { return data; }
  /// Replaces everything.
  void SetData(MeshData d);

  // ---- attributes (each setter is one edit) ----
  const std::vector<Vec3>& Vertices() const { return data.positions; }
  const std::vector<Vec3>& Normals() const { return data.normals; }
  const std::vector<Vec2>& Uvs() const { return data.uvs; }
  const std::vector<Vec4>& Tangents() const { return data.tangents; }
  std::size_t VertexCount() const { return data.positions.size(); }
  void SetVertices(std::vector<Vec3> positions);
  void SetNormals(std::vector<Vec3> normals);
  void SetUvs(std::vector<Vec2> uvs);
  void SetTangents(std::vector<Vec4> tangents);

  // ---- sub-meshes: one triangle index list each (32-bit indices) ----
  std::size_t SubMeshCount() const { return data.submeshes.size(); }
  /// Grows with empty lists or drops the last ones.
  void SetSubMeshCount(std::size_t count);
  const std::vector<std::uint32_t>& Triangles(std::size_t submesh) const;
  /// Every sub-mesh's indices back to back, in sub-mesh order.
  std::vector<std::uint32_t> AllTriangles() const;
  /// Sets one sub-mesh's triangle list, adding sub-meshes as needed.
  void SetTriangles(std::vector<std::uint32_t> indices, std::size_t submesh = 0);
  void SetSubMeshes(std::vector<std::vector<std::uint32_t>> submeshes);

  /// Bulk upload of interleaved records: replaces positions, normals and uvs (tangents are
  /// cleared; recalculate them if needed).
  void SetVertexBufferData(std::span<const MeshVertex> vertices);
  /// Interleaved records for upload. A mesh without normals gets smooth normals computed for the
  /// upload only (so a positions-only mesh still shades); missing uvs read as zero.
  void BuildInterleaved(std::vector<MeshVertex>& out) const;

  // ---- derived data ----
  const Bounds& GetBounds() const { return data.bounds; }
  void SetBounds(const Bounds& b);
  void RecalculateNormals();
  void RecalculateTangents();
  void RecalculateBounds();
  void Clear();

  /// Arbitrary edit of the plain data; counts as one change.
  template <class F>
  void Edit(F&& edit) {
    edit(data);
    Changed();
  }

  /// Empty when drawable; otherwise the reason (cached per version).
  const std::string& ValidationError() const;
  bool IsValid() const { return ValidationError().empty(); }

  /// Process-unique identity (GPU caches key on it).
  std::uint64_t Id() const { return id; }
  /// Bumped by every edit; the renderer uploads when it differs from what it last uploaded.
  std::uint64_t Version() const { return version; }

 private:
  void Changed() { ++version; }

  MeshData data;
  std::uint64_t id;
  std::uint64_t version = 1;
  mutable std::uint64_t validatedVersion = 0;
  mutable std::string validationError;
};

namespace detail {
/// Ids of meshes destroyed since the last call (the renderer frees their GPU buffers).
std::vector<std::uint64_t> TakeReleasedMeshIds();
}  // namespace detail

}  // namespace rubble
