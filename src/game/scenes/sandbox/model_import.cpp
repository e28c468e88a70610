/*
 * Turns a mesh file on disk into a scaled model with two forms, one for drawing and one for
 * cutting. LoadModelFile runs the steps in order: format by file ending, raw bytes, parsed
 * objects, triangle count, merged and grouped meshes, size, scaling, tagging, then the closedness
 * and volume figures. A step that refuses the file returns a message and no model. Material
 * identity travels through a fracture in the texture coordinates: TaggedFracture writes it before
 * the cuts, and SplitByMaterialTag reads it back from each fragment afterwards, so the two must
 * agree on the encoding.
 */
#include "game/scenes/sandbox/model_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "fracture/mesh_file.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"

namespace rubble {
namespace {

/// The whole file, read only when it is a regular file (opened without blocking, so a pipe or a
/// device named by the path is refused instead of waited on). Empty error on success.
std::string ReadRegularFile(const std::string& path, const std::string& name, std::uintmax_t maxBytes,
                            std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "cannot read " + name + ": " + std::strerror(errno);
  struct stat st {};
  std::string error;
  // The checks ask the open descriptor, not the path, so the file that is measured is the one read
  // even if the path is replaced meanwhile.
  if (fstat(fd, &st) != 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = name + " is not a regular file";
  } else if (st.st_size == 0) {
    error = name + " is empty";
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    error = name + " is too large: " + std::to_string(st.st_size) + " bytes (at most " + std::to_string(maxBytes) + ")";
  } else {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      // A signal can interrupt the read before any byte arrives; that is no failure, so the same
      // read is tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        break;
      }
      if (got == 0) break;  // the file shrank meanwhile: parse what is there
      done += static_cast<std::size_t>(got);
    }
    // Cuts off the zero bytes that resize put in for data that never came, so the parser sees only
    // what was read.
    bytes.resize(done);
    if (error.empty() && bytes.empty()) error = name + " is empty";
  }
  ::close(fd);
  return error;
}

/// The display form: the merged vertices with one sub-mesh per distinct material name.
void GroupByMaterial(const std::vector<fracture::MeshObject>& objects, const MeshData& merged, ImportedMesh& out) {
  out.display.name = merged.name;
  out.display.positions = merged.positions;
  out.display.normals = merged.normals;
  out.display.uvs = merged.uvs;
  // Maps a material name to its sub-mesh, numbered by first appearance. Objects using "a", "b" and
  // then "b", "c" give a=0, b=1, c=2, and sub-mesh 1 collects the triangles of both objects. Parts
  // without a name share the slot of the empty name.
  std::map<std::string, std::size_t> slot;
  std::uint32_t base = 0;
  for (const fracture::MeshObject& object : objects) {
    for (std::size_t s = 0; s < object.mesh.submeshes.size(); ++s) {
      const std::string material = s < object.materials.size() ? object.materials[s] : std::string();
      auto [it, added] = slot.emplace(material, out.materials.size());
      if (added) {
        out.materials.push_back(material);
        out.display.submeshes.emplace_back();
      }
      std::vector<std::uint32_t>& target = out.display.submeshes[it->second];
      for (std::uint32_t i : object.mesh.submeshes[s]) target.push_back(base + i);
    }
    // Indices count from each object's own first vertex, so merged must hold the objects' vertices
    // in this same order. After a first object of 8 vertices, index 3 of the second becomes 11.
    base += static_cast<std::uint32_t>(object.mesh.positions.size());
  }
}

/// The fracture form with each surface vertex tagged by its material (vertices shared by
/// two materials are split, which leaves the surface closed: closedness is judged by position).
MeshData TaggedFracture(const ImportedMesh& model) {
  const MeshData& d = model.display;
  MeshData m;
  m.name = d.name;
  m.submeshes.resize(2);
  std::vector<std::uint32_t> copy(d.positions.size());
  for (std::size_t k = 0; k < d.submeshes.size(); ++k) {
    const bool cut = model.materials[k] == kModelInsideMaterial;
    // The table is reset for each sub-mesh: a vertex is reused within one material but copied
    // again for the next, since one vertex can hold only one tag. UINT32_MAX marks "not copied
    // yet".
    std::fill(copy.begin(), copy.end(), UINT32_MAX);
    for (std::uint32_t i : d.submeshes[k]) {
      if (copy[i] == UINT32_MAX) {
        copy[i] = static_cast<std::uint32_t>(m.positions.size());
        m.positions.push_back(d.positions[i]);
        m.normals.push_back(i < d.normals.size() ? d.normals[i] : Vec3());
        // The half keeps the tag clear of whole numbers, so a small rounding error in a cut's
        // interpolation still truncates to the right index: material 2 is stored as 2.5 and read
        // back as 2. Cut faces keep their own coordinates and carry no tag.
        m.uvs.push_back(cut ? (i < d.uvs.size() ? d.uvs[i] : Vec2()) : Vec2(static_cast<float>(k) + 0.5f, 0.5f));
      }
      m.submeshes[cut ? 1 : 0].push_back(copy[i]);
    }
  }
  m.RecalculateBounds();
  return m;
}

}  // namespace

void SplitByMaterialTag(MeshData& fragment, std::size_t materialCount) {
  if (fragment.submeshes.empty() || materialCount == 0) return;
  std::vector<std::vector<std::uint32_t>> lists(materialCount + 1);
  const std::vector<std::uint32_t>& surface = fragment.submeshes[0];
  for (std::size_t t = 0; t + 2 < surface.size(); t += 3) {
    // A cut splits a triangle into parts of the same material: any corner tells.
    const std::uint32_t a = surface[t];
    const float tag = a < fragment.uvs.size() ? fragment.uvs[a].x : 0;
    // The clamp keeps the index inside the list. With 3 materials, 1.5 gives 1, while 2.5 is
    // clamped to 2.0 and still gives 2.
    const auto k = static_cast<std::size_t>(std::clamp(tag, 0.0f, static_cast<float>(materialCount - 1)));
    lists[k].insert(lists[k].end(), surface.begin() + static_cast<std::ptrdiff_t>(t),
                    surface.begin() + static_cast<std::ptrdiff_t>(t + 3));
  }
  if (fragment.submeshes.size() > 1) lists[materialCount] = std::move(fragment.submeshes[1]);
  // Replaced only now, because surface refers into the old sub-meshes. Empty lists stay, so
  // sub-mesh k still lines up with material k and the cut faces with the inside material that
  // ImportedModel appends last.
  fragment.submeshes = std::move(lists);
}

ModelLoadResult LoadModelFile(const std::string& path, const ModelLimits& limits) {
  ModelLoadResult result;
  const std::string name = std::filesystem::path(path).filename().string();
  const fracture::MeshFileFormat format = fracture::FormatFromPath(path);
  if (format == fracture::MeshFileFormat::Unknown) {
    result.message = (name.empty() ? path : name) + " is not a mesh file (.obj, .gltf, .glb, .stl or .ply)";
    return result;
  }
  std::string bytes;
  if (std::string error = ReadRegularFile(path, name, limits.maxBytes, bytes); !error.empty()) {
    result.message = std::move(error);
    return result;
  }
  fracture::MeshReadResult read =
      fracture::ReadMeshBytes(bytes, format, std::filesystem::path(path).parent_path().string());
  bytes = {};
  if (!read.ok) {
    // The readers refuse non-finite numbers themselves; the player hears it in the same words
    // whichever reader found them.
    result.message = read.error.find("finite") != std::string::npos
                         ? name + " has non-finite coordinates (" + read.error + ")"
                         : name + " is not a readable " + fracture::FormatName(format) + " mesh: " + read.error;
    return result;
  }
  auto model = std::make_shared<ImportedMesh>();
  model->path = path;
  model->name = name;
  for (const fracture::MeshObject& o : read.objects) model->triangles += o.mesh.TriangleCount();
  // Counted before the merge, so a model over the limit is refused before two more copies of it
  // are built.
  if (model->triangles > limits.maxTriangles) {
    result.message = name + " is too large: " + std::to_string(model->triangles) + " triangles (at most " +
                     std::to_string(limits.maxTriangles) + ")";
    return result;
  }
  if (model->triangles == 0) {
    result.message = name + " holds no triangles";
    return result;
  }
  model->fracture = fracture::MergeForFracture(read.objects, kModelInsideMaterial);
  GroupByMaterial(read.objects, model->fracture, *model);
  read.objects = {};

  // Only the vertices triangles use decide the size (a file may carry stray points).
  Vec3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
  float largestCoordinate = 0;
  for (const auto& list : model->fracture.submeshes)
    for (std::uint32_t i : list) {
      const Vec3 p = model->fracture.positions[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        result.message = name + " has non-finite coordinates";
        return result;
      }
      lo = Vec3::Min(lo, p);
      hi = Vec3::Max(hi, p);
      largestCoordinate = std::max({largestCoordinate, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
  const Vec3 size = hi - lo;
  const float largest = std::max({size.x, size.y, size.z});
  // Below a few float steps of its own coordinates a model has no shape left to scale up.
  if (!(largest > std::max(1e-6f, largestCoordinate * 1e-5f)) || !std::isfinite(kModelSize / largest)) {
    result.message = name + " has no size to scale: its largest side is " + std::to_string(largest);
    return result;
  }
  model->scale = kModelSize / largest;
  // The middle in x and z but the lowest point in y, so the model stands on y = 0. With x 2..6, y
  // 1..3 and z 0..1 the scale is 6 / 4 = 1.5, and the corner (6, 3, 1) lands on (3, 3, 0.75).
  const Vec3 base((lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2);
  for (MeshData* m : {&model->fracture, &model->display}) {
    for (Vec3& p : m->positions) p = (p - base) * model->scale;
    m->RecalculateBounds();
  }
  if (model->materials.size() > 1) {
    // Built from display, so this has to follow the scaling loop; done earlier, the tagged copy
    // would be scaled from untagged data or not at all.
    model->fracture = TaggedFracture(*model);
    model->taggedMaterials = true;
  }
  const fracture::ClosedReport closed = fracture::CheckClosed(model->fracture);
  model->closed = closed.Closed();
  model->openEdges = closed.openEdges;
  model->overusedEdges = closed.overusedEdges;
  model->misorientedEdges = closed.misorientedEdges;
  model->volume = fracture::SignedVolumePrecise(model->fracture);
  // An open surface is a warning, not a refusal: the model is still returned, so callers tell
  // success by the model pointer and not by an empty message.
  if (!model->closed)
    result.message = name + " is not closed (" + std::to_string(closed.openEdges) + " open, " +
                     std::to_string(closed.overusedEdges) + " overused, " + std::to_string(closed.misorientedEdges) +
                     " misoriented edges): it stands as a hollow shell, and its pieces are open where it was open";
  result.model = std::move(model);
  return result;
}

}  // namespace rubble
