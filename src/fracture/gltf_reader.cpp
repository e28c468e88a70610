/*
 * Reads a glTF asset from memory, text or binary, and returns one object for each placed node that
 * has triangles. ReadGltf checks the container, lets tinygltf parse it with file access limited by
 * Sandbox, then walks the node tree carrying each parent's world matrix down. For a node with a
 * mesh, AddPrimitive fetches data through ReadAccessor, bakes the world transform into the
 * vertices and sorts triangles by material. Problems travel up as a false return with a text in
 * error, and ReadGltf then drops everything gathered so far.
 */
#include "fracture/gltf_reader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "fracture/mesh_attributes.h"
#include "fracture/tinygltf_config.h"

namespace rubble::fracture {
namespace {

namespace fs = std::filesystem;

/// Column-major 4x4, as glTF stores node matrices.
using Matrix = std::array<double, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Computes a * b, so the product applies b to a point first and a second. Element (row, c) sits at
// c * 4 + row.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  }
  return r;
}

// A full matrix takes precedence over the separate parts. A missing translation, rotation or scale
// falls back to its neutral value, so a node with none of them yields the identity.
Matrix LocalMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix m;
    std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
    return m;
  }
  const double tx = node.translation.size() == 3 ? node.translation[0] : 0;
  const double ty = node.translation.size() == 3 ? node.translation[1] : 0;
  const double tz = node.translation.size() == 3 ? node.translation[2] : 0;
  double x = 0, y = 0, z = 0, w = 1;
  if (node.rotation.size() == 4) {
    x = node.rotation[0];
    y = node.rotation[1];
    z = node.rotation[2];
    w = node.rotation[3];
  }
  const double sx = node.scale.size() == 3 ? node.scale[0] : 1;
  const double sy = node.scale.size() == 3 ? node.scale[1] : 1;
  const double sz = node.scale.size() == 3 ? node.scale[2] : 1;
  // T * R * S, the rotation from the unit quaternion (x, y, z, w).
  return {(1 - 2 * (y * y + z * z)) * sx, (2 * (x * y + z * w)) * sx, (2 * (x * z - y * w)) * sx, 0,
          (2 * (x * y - z * w)) * sy, (1 - 2 * (x * x + z * z)) * sy, (2 * (y * z + x * w)) * sy, 0,
          (2 * (x * z + y * w)) * sz, (2 * (y * z - x * w)) * sz, (1 - 2 * (x * x + y * y)) * sz, 0,
          tx, ty, tz, 1};
}

/// Cofactor matrix of the upper 3x3 (the normal transform up to scale) and its determinant.
struct NormalTransform {
  std::array<double, 9> m;  // row-major
  double determinant;
};
// Cofactors need no division, so a flattening transform still yields a normal: scale (1, 1, 0)
// gives diag(0, 0, 1). Scale (2, 1, 1) gives diag(1, 2, 2), which tilts the normal (1, 1, 0)
// towards (1, 2, 0), away from the stretched axis.
NormalTransform NormalMatrix(const Matrix& a) {
  const auto e = [&](int r, int c) { return a[c * 4 + r]; };
  NormalTransform n{};
  n.m = {e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1), e(1, 2) * e(2, 0) - e(1, 0) * e(2, 2), e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0),
         e(0, 2) * e(2, 1) - e(0, 1) * e(2, 2), e(0, 0) * e(2, 2) - e(0, 2) * e(2, 0), e(0, 1) * e(2, 0) - e(0, 0) * e(2, 1),
         e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1), e(0, 2) * e(1, 0) - e(0, 0) * e(1, 2), e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0)};
  // Expansion along the first row reuses the cofactors just computed. AddPrimitive needs only the
  // sign.
  n.determinant = e(0, 0) * n.m[0] + e(0, 1) * n.m[1] + e(0, 2) * n.m[2];
  return n;
}

/// Reads an accessor's elements, checking every offset against its view and buffer. Floats for
/// vectors; unsigned integers for indices (one component); normalized unsigned bytes and shorts
/// where allowNormalized (texture coordinates).
bool ReadAccessor(const tinygltf::Model& model, int index, int components, bool allowNormalized, std::vector<double>& out,
                  std::string& error, const std::string& what) {
  out.clear();
  if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
    error = what + " names accessor " + std::to_string(index) + ", which does not exist";
    return false;
  }
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  const std::string name = what + " (accessor " + std::to_string(index) + ")";
  if (a.sparse.isSparse) {
    error = name + " is sparse, which is not read";
    return false;
  }
  const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  if (have != components) {
    error = name + " has " + std::to_string(have) + " components per element, needs " + std::to_string(components);
    return false;
  }
  const int type = a.componentType;
  const bool isFloat = type == TINYGLTF_COMPONENT_TYPE_FLOAT;
  const bool isIndexType = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                           type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  const bool asIndices = components == 1;
  // Accepted are float vectors, unsigned integer scalars, and normalized bytes or shorts where the
  // caller allows them. A float scalar is refused, so an index can never be a fraction.
  if (!(isFloat && !asIndices) && !(asIndices && isIndexType) &&
      !(allowNormalized && a.normalized && (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT))) {
    error = name + " has component type " + std::to_string(type) + ", which is not read here";
    return false;
  }
  const std::size_t count = a.count;
  if (a.bufferView < 0) {
    // No data: every element is zero. A count far beyond any real mesh is a broken file.
    if (count > (std::size_t{1} << 22)) {
      error = name + " has " + std::to_string(count) + " elements and no data";
      return false;
    }
    out.assign(count * static_cast<std::size_t>(components), 0.0);
    return true;
  }
  if (static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size()) {
    error = name + " names buffer view " + std::to_string(a.bufferView) + ", which does not exist";
    return false;
  }
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
    error = name + ": its buffer view names a buffer that does not exist";
    return false;
  }
  const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const std::size_t componentSize = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(type)));
  const std::size_t elementSize = componentSize * static_cast<std::size_t>(components);
  // A zero stride means tightly packed elements; a larger one steps over interleaved attributes.
  const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
  // The offset is tested first so that the subtraction cannot wrap around, and no sum is formed
  // that could overflow.
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
    error = name + ": its buffer view runs past the end of its buffer (truncated file?)";
    return false;
  }
  if (count > 0) {
    // Bytes of the view left after the accessor's offset, or 0 when the offset lies beyond the
    // view.
    const std::size_t room = a.byteOffset <= view.byteLength ? view.byteLength - a.byteOffset : 0;
    // The last element needs only its own size, not a full stride. With elements of 12 bytes,
    // stride 32 and room 76, (76 - 12) / 32 = 2, so up to 3 elements fit. Dividing avoids the
    // overflow that count * stride could have, and testing room first keeps the subtraction from
    // wrapping.
    if (stride < elementSize || room < elementSize || (count - 1) > (room - elementSize) / stride) {
      error = name + " runs past the end of its buffer view";
      return false;
    }
  }
  // The size is allocated only after count has been bounded by bytes that exist, so a huge count
  // in a small file fails above instead of exhausting memory.
  out.resize(count * static_cast<std::size_t>(components));
  const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* e = base + i * stride;
    for (int c = 0; c < components; ++c) {
      const unsigned char* p = e + static_cast<std::size_t>(c) * componentSize;
      double v = 0;
      switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float f;
          // Copied rather than read through a cast pointer, because the offsets need not be
          // aligned for a float.
          std::memcpy(&f, p, 4);
          v = f;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = p[0]; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: v = static_cast<std::uint16_t>(p[0] | p[1] << 8); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          std::uint32_t u;
          std::memcpy(&u, p, 4);
          v = u;
          break;
        }
        default: break;
      }
      // Non-float values that are not indices can only be the normalized kinds here; the largest
      // integer maps to 1, so byte 255 and short 65535 both give 1.0.
      if (!isFloat && !asIndices) v /= type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? 255.0 : 65535.0;
      // Stopping here keeps NaN and infinity out of the later range checks and transforms, where
      // comparisons with NaN would silently be false.
      if (!std::isfinite(v)) {
        error = name + ": element " + std::to_string(i) + " is not a finite number";
        return false;
      }
      out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
    }
  }
  return true;
}

/// External buffers: only regular files inside the asset's folder, so an asset cannot make the
/// reader open anything else on the machine.
struct Sandbox {
  fs::path root;  // canonical; empty: nothing may be read
  bool Allows(const std::string& file) const {
    if (root.empty()) return false;
    std::error_code ec;
    // Resolves ".." and symbolic links first, so a link inside the folder is judged by where it
    // points.
    const fs::path p = fs::weakly_canonical(fs::path(file), ec);
    if (ec || !fs::is_regular_file(p, ec)) return false;
    // Compares whole path components, not characters: with root /a/b, the file /a/b/c passes while
    // /a/bc/d does not. The file is inside when root is used up before a difference appears.
    const auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return r == root.end();
  }
};

// Existence is answered truthfully so that a refused file is reported as refused, not as missing.
bool SandboxFileExists(const std::string& file, void*) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(file), ec);
}
// Returns the name unchanged, so "~" or environment variables in an asset's file name are not
// expanded.
std::string SandboxExpand(const std::string& file, void*) { return file; }
bool SandboxRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
  if (!static_cast<Sandbox*>(user)->Allows(file)) {
    if (err) *err += "buffer file '" + file + "' is not a file in the asset's folder\n";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed, so it is reported as unreadable and
  // not taken for an empty buffer.
  return static_cast<bool>(in) || in.eof();
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Reports success without decoding, since only geometry is taken from the asset and its textures
// should not stop the load.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

// Builds the number from bytes, so neither host byte order nor alignment matters. The cast to
// unsigned char prevents sign extension of bytes from 0x80 up. The caller must make sure that at +
// 4 bytes exist.
std::uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

/// The container checks, with messages about the file rather than about the parser.
std::string CheckBinaryContainer(std::string_view b) {
  if (b.size() < 4 || !b.starts_with("glTF")) return "not a binary glTF file: it does not start with 'glTF'";
  // 20 bytes are the 12-byte file header plus the length and type of the first chunk, which are
  // read below.
  if (b.size() < 20) return "truncated binary glTF: " + std::to_string(b.size()) + " bytes, less than a header";
  if (Le32(b, 4) != 2) return "binary glTF version " + std::to_string(Le32(b, 4)) + " (only version 2 is read)";
  const std::uint32_t length = Le32(b, 8);
  if (length > b.size()) {
    return "truncated binary glTF: the header says " + std::to_string(length) + " bytes, the file has " + std::to_string(b.size());
  }
  const std::uint32_t jsonLength = Le32(b, 12);
  if (std::string_view(b.data() + 16, 4) != "JSON") return "binary glTF whose first chunk is not JSON";
  if (jsonLength > length - 20) return "truncated binary glTF: its JSON chunk runs past the end of the file";
  const std::size_t bin = 20 + static_cast<std::size_t>(jsonLength);
  // The binary chunk is optional, so a file ending after its JSON is accepted. The condition also
  // keeps the subtraction below from wrapping: with length 100 and 40 bytes of JSON, bin is 60 and
  // the chunk may hold up to 32 bytes.
  if (bin + 8 <= length) {
    const std::uint32_t binLength = Le32(b, bin);
    if (binLength > length - bin - 8) return "truncated binary glTF: its binary chunk runs past the end of the file";
  }
  return {};
}

/// One object gathered from a node: vertices of all its primitives, triangles by material.
struct ObjectBuilder {
  MeshObject object;
  // Sub-meshes and material names are appended together, so one position serves both lists. Key -1
  // stands for a primitive without a material.
  std::map<int, std::size_t> submeshOfMaterial;
  /// First vertex of each (POSITION, NORMAL, TEXCOORD_0) accessor triple already read: primitives
  /// that share their attributes share their vertices.
  std::map<std::array<int, 3>, std::uint32_t> vertexBase;
  // Set when at least one primitive lacks the attribute; that list is then shorter than positions,
  // and ReadGltf clears it.
  bool missingNormals = false, missingUvs = false;
};

// Adds one primitive to the node's object: it validates positions and indices, appends transformed
// vertices unless the same attributes were read before, then appends triangles to the material's
// sub-mesh. After a false return b may be half filled and must be discarded, as ReadGltf does.
bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Matrix& world, ObjectBuilder& b,
                  std::string& error, const std::string& where) {
  // A negative mode means the asset gave none, and triangles are the glTF default.
  const int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
  if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) {
    return true;  // points and lines bound no surface
  }
  const auto attribute = [&](const char* name) {
    const auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? -1 : it->second;
  };
  const int positionAt = attribute("POSITION");
  if (positionAt < 0) {
    error = where + " has no POSITION";
    return false;
  }
  std::vector<double> positions, normals, uvs, indices;
  if (!ReadAccessor(model, positionAt, 3, false, positions, error, where + " POSITION")) return false;
  const std::size_t n = positions.size() / 3;
  const int normalAt = attribute("NORMAL"), uvAt = attribute("TEXCOORD_0");
  if (prim.indices >= 0) {
    if (!ReadAccessor(model, prim.indices, 1, false, indices, error, where + " indices")) return false;
  } else {
    // Without an index list the vertices are used in order, so writing out 0, 1, 2 and so on lets
    // the code below treat both cases alike.
    indices.resize(n);
    for (std::size_t i = 0; i < n; ++i) indices[i] = static_cast<double>(i);
  }
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // Checked against this primitive's own vertex count before base is added; otherwise a bad
    // index could silently reach another primitive's vertices. Doubles hold 32-bit integers
    // exactly, so the comparison is exact.
    if (indices[i] >= static_cast<double>(n)) {
      error = where + ": index " + std::to_string(static_cast<std::uint64_t>(indices[i])) + " out of range (" + std::to_string(n) +
              " vertices)";
      return false;
    }
  }
  MeshData& mesh = b.object.mesh;
  const NormalTransform nt = NormalMatrix(world);
  // Absent attributes enter the key as -1, so primitives match only if they also lack the same
  // ones. Two primitives with accessors (0, 1, 2) and different materials share one block of
  // vertices, while (0, 1, -1) starts a new block at the current end of the list.
  auto [baseAt, newVertices] = b.vertexBase.try_emplace({positionAt, normalAt, uvAt}, static_cast<std::uint32_t>(mesh.positions.size()));
  const std::uint32_t base = baseAt->second;
  if (newVertices) {
    if (normalAt >= 0 && !ReadAccessor(model, normalAt, 3, false, normals, error, where + " NORMAL")) return false;
    if (uvAt >= 0 && !ReadAccessor(model, uvAt, 2, true, uvs, error, where + " TEXCOORD_0")) return false;
    // Lists of different lengths would make the loop below read past the end of the shorter one.
    if ((normalAt >= 0 && normals.size() != positions.size()) || (uvAt >= 0 && uvs.size() / 2 != n)) {
      error = where + ": its attributes have different counts";
      return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const double x = positions[i * 3], y = positions[i * 3 + 1], z = positions[i * 3 + 2];
      const Vec3 p(static_cast<float>(world[0] * x + world[4] * y + world[8] * z + world[12]),
                   static_cast<float>(world[1] * x + world[5] * y + world[9] * z + world[13]),
                   static_cast<float>(world[2] * x + world[6] * y + world[10] * z + world[14]));
      // Tested after narrowing to float, since finite inputs can still overflow: a coordinate of
      // 1e30 under a scale of 1e10 gives 1e40, beyond the float range.
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        error = where + ": vertex " + std::to_string(i) + " is not a finite position once placed";
        return false;
      }
      mesh.positions.push_back(p);
      if (normalAt >= 0) {
        const double a = normals[i * 3], c = normals[i * 3 + 1], d = normals[i * 3 + 2];
        mesh.normals.push_back(Vec3(static_cast<float>(nt.m[0] * a + nt.m[1] * c + nt.m[2] * d),
                                    static_cast<float>(nt.m[3] * a + nt.m[4] * c + nt.m[5] * d),
                                    static_cast<float>(nt.m[6] * a + nt.m[7] * c + nt.m[8] * d))
                                   .Normalized());
      }
      if (uvAt >= 0) mesh.uvs.emplace_back(static_cast<float>(uvs[i * 2]), static_cast<float>(uvs[i * 2 + 1]));
    }
    b.missingNormals |= normalAt < 0;
    b.missingUvs |= uvAt < 0;
  }
  // Primitives with the same material are merged into one sub-mesh, and sub-meshes stand in the
  // order in which their materials first appear.
  auto [it, added] = b.submeshOfMaterial.try_emplace(prim.material, mesh.submeshes.size());
  if (added) {
    mesh.submeshes.emplace_back();
    const bool named = prim.material >= 0 && static_cast<std::size_t>(prim.material) < model.materials.size();
    b.object.materials.push_back(named ? model.materials[static_cast<std::size_t>(prim.material)].name : std::string());
  }
  // Taken only after the possible emplace_back above, which may move the sub-mesh lists and would
  // leave an earlier reference dangling.
  std::vector<std::uint32_t>& target = mesh.submeshes[it->second];
  // A mirroring transform turns the winding inside out: turn it back.
  const bool flip = nt.determinant < 0;
  const auto add = [&](std::size_t a, std::size_t c, std::size_t d) {
    const auto ia = static_cast<std::uint32_t>(indices[a]), ic = static_cast<std::uint32_t>(indices[c]),
               id = static_cast<std::uint32_t>(indices[d]);
    if (ia == ic || ic == id || ia == id) return;  // strips use such triangles as joints
    // Swapping the last two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1).
    target.insert(target.end(), {base + ia, base + (flip ? id : ic), base + (flip ? ic : id)});
  };
  if (mode == TINYGLTF_MODE_TRIANGLES) {
    // Writing the bound as i + 2 < size also copes with lists shorter than three, where size - 2
    // would wrap, and ignores one or two leftover indices.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) add(i, i + 1, i + 2);
  } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
    for (std::size_t i = 0; i + 2 < indices.size(); ++i) {
      // Each strip triangle reuses the last two vertices, which alternates the winding, so odd
      // ones swap their first two corners: strip 0, 1, 2, 3 gives (0, 1, 2) and (2, 1, 3).
      if (i % 2 == 0) add(i, i + 1, i + 2);
      else add(i + 1, i, i + 2);
    }
  } else {
    // Every fan triangle starts at the first vertex: 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3).
    for (std::size_t i = 1; i + 1 < indices.size(); ++i) add(0, i, i + 1);
  }
  return true;
}

}  // namespace

MeshReadResult ReadGltf(std::string_view bytes, GltfContainer container, const std::string& baseDir) {
  MeshReadResult result;
  // Resets the result before setting the error, so a failure at the tenth node does not return the
  // nine objects before it.
  const auto fail = [&](std::string why) {
    result = {};
    result.error = std::move(why);
    return result;
  };
  if (container == GltfContainer::Binary) {
    if (std::string why = CheckBinaryContainer(bytes); !why.empty()) return fail(why);
  } else {
    std::size_t first = 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) first = 3;
    while (first < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[first]))) ++first;
    // Catches files of another kind early with a clear message. The byte order mark and white
    // space are skipped only for this test; the loader still receives all bytes.
    if (first == bytes.size() || bytes[first] != '{') return fail("not a glTF file: it is not JSON text");
  }
  Sandbox sandbox;
  // With no base folder, root stays empty and Allows refuses every external file; data embedded in
  // the asset can still be read.
  if (!baseDir.empty()) {
    std::error_code ec;
    // Made canonical because Allows compares it component by component with a canonical file path;
    // a relative or linked folder would not match. If this fails, root is cleared and no external
    // file is read.
    sandbox.root = fs::weakly_canonical(fs::absolute(fs::path(baseDir), ec), ec);
    if (ec) sandbox.root.clear();
  }
  tinygltf::TinyGLTF loader;
  // The loader keeps a plain pointer to sandbox, which therefore has to live until loading is
  // over.
  loader.SetFsCallbacks({&SandboxFileExists, &SandboxExpand, &SandboxRead, &NoWrite, &sandbox});
  loader.SetImageLoader(&SkipImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  const std::string& dir = baseDir;
  bool loaded = false;
  // An exception from parsing becomes an ordinary error text; loaded is still false then, so the
  // check below reports it.
  try {
    loaded = container == GltfContainer::Binary
                 ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<unsigned int>(bytes.size()), dir)
                 : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), dir);
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!loaded) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    return fail("not a usable glTF asset: " + (err.empty() ? std::string("the parser gave no reason") : err));
  }
  for (const std::string& ext : model.extensionsRequired) {
    // These extensions change how vertex data is stored or how often a mesh is placed, so reading
    // on would give wrong or missing geometry. Other required extensions are let through.
    if (ext == "KHR_draco_mesh_compression" || ext == "EXT_meshopt_compression" || ext == "KHR_mesh_quantization" ||
        ext == "EXT_mesh_gpu_instancing") {
      return fail("the asset needs the extension " + ext + ", which is not read");
    }
  }
  // The nodes to place: the default scene's, the first scene's, or every node no other names.
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    const int scene = model.defaultScene >= 0 && static_cast<std::size_t>(model.defaultScene) < model.scenes.size() ? model.defaultScene : 0;
    roots = model.scenes[static_cast<std::size_t>(scene)].nodes;
  } else {
    // Marks each node that some other node lists as a child; the unmarked ones are the roots.
    // Nodes that only form a cycle leave no root, and the read ends with "no triangles in the
    // scene".
    std::vector<bool> child(model.nodes.size(), false);
    for (const tinygltf::Node& node : model.nodes) {
      for (int c : node.children) {
        if (c >= 0 && static_cast<std::size_t>(c) < child.size()) child[static_cast<std::size_t>(c)] = true;
      }
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
      if (!child[i]) roots.push_back(static_cast<int>(i));
    }
  }
  std::vector<bool> visited(model.nodes.size(), false);
  std::vector<std::pair<int, Matrix>> stack;
  // Pushed in reverse so that popping from the back visits the nodes in file order, which fixes
  // the order of the objects. An explicit stack also keeps a very deep hierarchy from exhausting
  // the call stack.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, kIdentity);
  std::string error;
  while (!stack.empty()) {
    // Copied, not bound by reference, because pop_back destroys the entry and the pushes below may
    // move the rest.
    const auto [index, parent] = stack.back();
    stack.pop_back();
    if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size()) return fail("a scene names node " + std::to_string(index) + ", which does not exist");
    // A node reached twice would be a cycle or a shared child, which glTF forbids.
    if (visited[static_cast<std::size_t>(index)]) return fail("node " + std::to_string(index) + " has more than one parent");
    visited[static_cast<std::size_t>(index)] = true;
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
    const Matrix world = Multiply(parent, LocalMatrix(node));
    // Children are pushed before the mesh test, so a node that only groups others still passes its
    // transform down.
    for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) stack.emplace_back(*c, world);
    if (node.mesh < 0) continue;
    if (static_cast<std::size_t>(node.mesh) >= model.meshes.size()) {
      return fail("node " + std::to_string(index) + " names mesh " + std::to_string(node.mesh) + ", which does not exist");
    }
    const tinygltf::Mesh& source = model.meshes[static_cast<std::size_t>(node.mesh)];
    // A fresh builder per node means that a mesh used by two nodes is read twice, each copy with
    // its own world transform.
    ObjectBuilder b;
    b.object.mesh.name = !node.name.empty() ? node.name : source.name;
    // The mass is taken from the node's custom data only if it is a number; otherwise the object
    // keeps its default.
    if (node.extras.IsObject() && node.extras.Has("mass") && node.extras.Get("mass").IsNumber()) {
      b.object.mass = node.extras.Get("mass").GetNumberAsDouble();
    }
    for (std::size_t p = 0; p < source.primitives.size(); ++p) {
      const std::string where = "mesh " + std::to_string(node.mesh) + " primitive " + std::to_string(p);
      if (!AddPrimitive(model, source.primitives[p], world, b, error, where)) return fail(error);
    }
    MeshData& mesh = b.object.mesh;
    std::size_t triangles = 0;
    for (const auto& s : mesh.submeshes) triangles += s.size();
    // The sum counts indices, which is enough to tell whether there are triangles. A node with
    // only points, lines or degenerate triangles is skipped without an error.
    if (triangles == 0) continue;
    // A partly filled list no longer lines up with positions: 4 vertices with normals and 3
    // without give 7 positions but 4 normals. Dropping the list before CompleteNormalsAndUvs
    // discards the 4 as well.
    if (b.missingNormals) mesh.normals.clear();
    if (b.missingUvs) mesh.uvs.clear();
    CompleteNormalsAndUvs(mesh, result.generatedNormals, result.generatedUvs);
    result.objects.push_back(std::move(b.object));
  }
  // An asset that parses but places no surface counts as a failure, so a result with ok set holds
  // at least one object.
  if (result.objects.empty()) return fail("no triangles in the scene");
  result.ok = true;
  return result;
}

}  // namespace rubble::fracture
