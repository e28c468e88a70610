// The mesh file readers: any bytes as an OBJ, text or binary glTF, STL or PLY file (the first
// byte picks which). A reader must either return meshes that hold together or refuse the bytes
// with a reason; it must never crash, hang or return an index out of range or a coordinate that
// is not finite. No external files are named: the readers get no folder to read from.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fracture/mesh_file.h"

using namespace rubble;
using namespace rubble::fracture;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr MeshFileFormat kFormats[] = {MeshFileFormat::Obj, MeshFileFormat::Gltf, MeshFileFormat::Glb,
                                         MeshFileFormat::Stl, MeshFileFormat::Ply};
  const MeshFileFormat format = kFormats[data[0] % 5];
  const MeshReadResult r = ReadMeshBytes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), format);
  if (!r.ok) {
    Require(!r.error.empty() && r.objects.empty());
    return 0;
  }
  Require(!r.objects.empty());
  std::size_t triangles = 0;
  for (const MeshObject& o : r.objects) {
    const MeshData& m = o.mesh;
    Require(m.Validate().empty());
    Require(m.normals.size() == m.positions.size() && m.uvs.size() == m.positions.size());
    Require(o.materials.size() == m.submeshes.size());
    for (const Vec3& p : m.positions) Require(Finite(p));
    triangles += m.TriangleCount();
  }
  Require(triangles > 0);
  const MeshData merged = MergeForFracture(r.objects, "inside");
  Require(merged.Validate().empty() && merged.TriangleCount() == triangles);
  return 0;
}
