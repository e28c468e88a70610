/*
 * Turns meshes into OBJ text in memory, then hands that text to a stream or a file. Both output
 * routes go through AppendObj, which checks the meshes, then sends numeric lines through a fixed
 * block while object and material names go straight into the string. Because the two paths share
 * one string, the block has to be emptied before each direct append.
 */
#include "fracture/obj_writer.h"

#include <charconv>
#include <cstring>

#include "fracture/file_bytes.h"

#include "fracture/finite_check.h"

namespace rubble::fracture {
namespace {

/// Formats lines into a block of its own and appends whole blocks to the text: no stream, no
/// locale, and one copy per block rather than per line. Finish() appends what is left.
class Lines {
 public:
  explicit Lines(std::string& out) : out_(out) {}
  Lines& Text(const char* s) {
    const std::size_t n = std::strlen(s);
    std::memcpy(p_, s, n);
    p_ += n;
    return *this;
  }
  Lines& Number(float v) {
    *p_++ = ' ';
    // The result's error code is not looked at: room for a whole line is kept free by End().
    p_ = std::to_chars(p_, end_, v).ptr;
    return *this;
  }
  Lines& Corner(std::size_t index) {
    *p_++ = ' ';
    char* start = p_;
    p_ = std::to_chars(p_, end_, index).ptr;
    const std::size_t n = static_cast<std::size_t>(p_ - start);
    // Copies the digits already formatted, so index 12 becomes " 12/12/12" with one conversion.
    for (int k = 0; k < 2; ++k) {  // position/uv/normal share the index
      *p_++ = '/';
      std::memmove(p_, start, n);
      p_ += n;
    }
    return *this;
  }
  /// Ends the line; the block goes to the text when another line might not fit.
  void End() {
    *p_++ = '\n';
    if (end_ - p_ < kLongestLine) Finish();
  }
  void Finish() {
    out_.append(block_, static_cast<std::size_t>(p_ - block_));
    p_ = block_;
  }

 private:
  static constexpr std::ptrdiff_t kLongestLine = 256;  // a face of three 20-digit corners is 190
  std::string& out_;
  char block_[1 << 15];
  // Points into this object's own block, so a copied Lines would still write into the original's.
  char* p_ = block_;
  char* end_ = block_ + sizeof block_;
};

}  // namespace

bool AppendObj(std::string& out, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options) {
  // All meshes are checked before the first append, so a bad last mesh still leaves out untouched.
  for (const MeshData* m : meshes)
    if (!FindNonFinite(*m).empty()) return false;  // no reader would take the file: write nothing
  std::size_t vertices = 0, triangles = 0;
  for (const MeshData* m : meshes) {
    vertices += m->positions.size();
    triangles += m->TriangleCount();
  }
  out.reserve(out.size() + vertices * 100 + triangles * 60);
  Lines line(out);
  // OBJ counts vertices from 1 across the whole file: after a first mesh of 4 vertices, index 0 of
  // the second is written as 5.
  std::size_t base = 1;
  for (const MeshData* m : meshes) {
    const std::size_t n = m->positions.size();
    line.Finish();
    out += "o ";
    out += m->name.empty() ? std::string("mesh") : m->name;
    out += '\n';
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 p = m->positions[i];
      line.Text("v").Number(p.x).Number(p.y).Number(p.z).End();
    }
    for (std::size_t i = 0; i < n; ++i) {
      // Missing uvs, like missing normals below, are written as zeros, since a corner uses one
      // index for all three lists and base advances them together.
      const Vec2 t = i < m->uvs.size() ? m->uvs[i] : Vec2{};
      line.Text("vt").Number(t.x).Number(t.y).End();
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 v = i < m->normals.size() ? m->normals[i] : Vec3{};
      line.Text("vn").Number(v.x).Number(v.y).Number(v.z).End();
    }
    for (std::size_t s = 0; s < m->submeshes.size(); ++s) {
      const auto& sub = m->submeshes[s];
      if (sub.empty()) continue;
      line.Finish();
      out += "usemtl ";
      // Any sub-mesh after the first gets the inside material.
      out += s == 0 ? options.surfaceMaterial : options.insideMaterial;
      out += '\n';
      for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
        line.Text("f").Corner(sub[i] + base).Corner(sub[i + 1] + base).Corner(sub[i + 2] + base).End();
      }
    }
    base += n;
  }
  // Lines has no destructor that flushes, so without this the last lines would be lost.
  line.Finish();
  return true;
}

bool WriteObj(std::ostream& out, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options) {
  std::string text;
  if (!AppendObj(text, meshes, options)) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing first lets a failure of buffered output show in the returned state.
  out.flush();
  return static_cast<bool>(out);
}

bool WriteObjFile(const std::string& path, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options) {
  std::string text;
  return WriteObjFile(path, meshes, options, text);
}

bool WriteObjFile(const std::string& path, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options,
                  std::string& scratch) {
  scratch.clear();
  if (!AppendObj(scratch, meshes, options)) return false;
  return WriteFileBytes(path, scratch);
}

}  // namespace rubble::fracture
