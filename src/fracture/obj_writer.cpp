#include "fracture/obj_writer.h"

#include <cstdio>

#include "fracture/finite_check.h"

namespace rubble::fracture {

bool WriteObj(std::ostream& out, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options) {
  char buf[160];
  std::size_t base = 1;
  for (const MeshData* m : meshes)
    if (!FindNonFinite(*m).empty()) return false;  // no reader would take the file: write nothing
  for (const MeshData* m : meshes) {
    const std::size_t n = m->positions.size();
    out << "g " << (m->name.empty() ? std::string("mesh") : m->name) << '\n';
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 p = m->positions[i];
      std::snprintf(buf, sizeof buf, "v %.9g %.9g %.9g\n", p.x, p.y, p.z);
      out << buf;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 t = i < m->uvs.size() ? m->uvs[i] : Vec2{};
      std::snprintf(buf, sizeof buf, "vt %.9g %.9g\n", t.x, t.y);
      out << buf;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 v = i < m->normals.size() ? m->normals[i] : Vec3{};
      std::snprintf(buf, sizeof buf, "vn %.9g %.9g %.9g\n", v.x, v.y, v.z);
      out << buf;
    }
    for (std::size_t s = 0; s < m->submeshes.size(); ++s) {
      const auto& sub = m->submeshes[s];
      if (sub.empty()) continue;
      out << "usemtl " << (s == 0 ? options.surfaceMaterial : options.insideMaterial) << '\n';
      for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
        const std::size_t a = sub[i] + base, b = sub[i + 1] + base, c = sub[i + 2] + base;
        std::snprintf(buf, sizeof buf, "f %zu/%zu/%zu %zu/%zu/%zu %zu/%zu/%zu\n", a, a, a, b, b, b, c, c, c);
        out << buf;
      }
    }
    base += n;
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace rubble::fracture
