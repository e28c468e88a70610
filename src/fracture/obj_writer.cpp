#include "fracture/obj_writer.h"

#include <charconv>
#include <cstring>

#include "fracture/file_bytes.h"

namespace rubble::fracture {
namespace {

/// Formats into a fixed line buffer, then appends the line: no stream, no locale.
class Line {
 public:
  Line& Text(const char* s) {
    const std::size_t n = std::strlen(s);
    std::memcpy(p_, s, n);
    p_ += n;
    return *this;
  }
  Line& Number(float v) {
    *p_++ = ' ';
    p_ = std::to_chars(p_, end_, v).ptr;
    return *this;
  }
  Line& Corner(std::size_t index) {
    *p_++ = ' ';
    char* start = p_;
    p_ = std::to_chars(p_, end_, index).ptr;
    const std::size_t n = static_cast<std::size_t>(p_ - start);
    for (int k = 0; k < 2; ++k) {  // position/uv/normal share the index
      *p_++ = '/';
      std::memmove(p_, start, n);
      p_ += n;
    }
    return *this;
  }
  void AppendTo(std::string& out) {
    *p_++ = '\n';
    out.append(buffer_, static_cast<std::size_t>(p_ - buffer_));
    p_ = buffer_;
  }

 private:
  char buffer_[256];
  char* p_ = buffer_;
  char* end_ = buffer_ + sizeof buffer_;
};

}  // namespace

void AppendObj(std::string& out, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options) {
  std::size_t vertices = 0, triangles = 0;
  for (const MeshData* m : meshes) {
    vertices += m->positions.size();
    triangles += m->TriangleCount();
  }
  out.reserve(out.size() + vertices * 100 + triangles * 60);
  Line line;
  std::size_t base = 1;
  for (const MeshData* m : meshes) {
    const std::size_t n = m->positions.size();
    out += "o ";
    out += m->name.empty() ? std::string("mesh") : m->name;
    out += '\n';
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 p = m->positions[i];
      line.Text("v").Number(p.x).Number(p.y).Number(p.z).AppendTo(out);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 t = i < m->uvs.size() ? m->uvs[i] : Vec2{};
      line.Text("vt").Number(t.x).Number(t.y).AppendTo(out);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 v = i < m->normals.size() ? m->normals[i] : Vec3{};
      line.Text("vn").Number(v.x).Number(v.y).Number(v.z).AppendTo(out);
    }
    for (std::size_t s = 0; s < m->submeshes.size(); ++s) {
      const auto& sub = m->submeshes[s];
      if (sub.empty()) continue;
      out += "usemtl ";
      out += s == 0 ? options.surfaceMaterial : options.insideMaterial;
      out += '\n';
      for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
        line.Text("f").Corner(sub[i] + base).Corner(sub[i + 1] + base).Corner(sub[i + 2] + base).AppendTo(out);
      }
    }
    base += n;
  }
}

bool WriteObj(std::ostream& out, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options) {
  std::string text;
  AppendObj(text, meshes, options);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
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
  AppendObj(scratch, meshes, options);
  return WriteFileBytes(path, scratch);
}

}  // namespace rubble::fracture
