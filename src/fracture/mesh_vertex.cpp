/*
 * Formats a vertex as text and hashes its position, so that vertices that compare equal also hash
 * equal.
 */
#include "fracture/mesh_vertex.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace rubble::fracture {
namespace {

std::string Format(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// The comparison catches -0, whose sign bit would otherwise change the hash.
std::uint32_t Bits(float f) { return f == 0.0f ? 0u : std::bit_cast<std::uint32_t>(f); }

}  // namespace

std::string MeshVertex::ToString() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", uv.x, uv.y);
  return "Position = " + Format(position) + ", Normal = " + Format(normal) + ", UV = " + buf;
}

std::size_t HashPosition(Vec3 p) {
  std::uint64_t h = Bits(p.x);
  h = h * 0x9E3779B97F4A7C15ull ^ Bits(p.y);
  h = h * 0x9E3779B97F4A7C15ull ^ Bits(p.z);
  // Folds high bits into the low ones, which hash tables often use to pick a bucket.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace rubble::fracture
