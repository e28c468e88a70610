/*
 * Looks through a mesh's positions, normals, texture coordinates and tangents, in that order, and
 * describes the first entry holding a NaN or an infinity. Parts widens each vector type to four
 * floats so that one Scan serves them all. The count n says how many of the four are real, and
 * only those are tested and printed.
 */
#include "fracture/finite_check.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace rubble::fracture {
namespace {

std::array<float, 4> Parts(Vec2 v) { return {v.x, v.y, 0, 0}; }
std::array<float, 4> Parts(Vec3 v) { return {v.x, v.y, v.z, 0}; }
std::array<float, 4> Parts(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

template <class V>
std::string Scan(const char* what, const std::vector<V>& values, int n) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::array<float, 4> v = Parts(values[i]);
    bool finite = true;
    for (int k = 0; k < n; ++k) finite = finite && std::isfinite(v[static_cast<std::size_t>(k)]);
    if (finite) continue;
    std::string s = std::string(what) + " " + std::to_string(i) + " is (";
    for (int k = 0; k < n; ++k) {
      // Holds the separator and the longest %g text, such as ", -1.17549e-38" with 14 characters.
      char buf[32];
      std::snprintf(buf, sizeof buf, "%s%g", k ? ", " : "", static_cast<double>(v[static_cast<std::size_t>(k)]));
      s += buf;
    }
    return s + ")";
  }
  return {};
}

}  // namespace

std::string FindNonFinite(const MeshData& mesh) {
  if (std::string s = Scan("vertex", mesh.positions, 3); !s.empty()) return s;
  if (std::string s = Scan("normal", mesh.normals, 3); !s.empty()) return s;
  if (std::string s = Scan("texture coordinate", mesh.uvs, 2); !s.empty()) return s;
  return Scan("tangent", mesh.tangents, 4);
}

}  // namespace rubble::fracture
