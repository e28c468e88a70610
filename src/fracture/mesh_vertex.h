#pragma once
// One vertex of a piece: the 32-byte interleaved layout (position, normal, uv 0) that also goes
// to the GPU unchanged.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble::fracture {

struct MeshVertex {
  Vec3 position;  ///< local space
  Vec3 normal;
  Vec2 uv;

  constexpr MeshVertex() = default;
  constexpr explicit MeshVertex(Vec3 position_) : position(position_) {}
  constexpr MeshVertex(Vec3 position_, Vec3 normal_, Vec2 uv_) : position(position_), normal(normal_), uv(uv_) {}

  /// Equal when the positions are exactly equal; normal and uv are ignored.
  constexpr bool operator==(const MeshVertex& o) const { return position.ExactlyEquals(o.position); }

  /// "Position = {0}, Normal = {1}, UV = {2}".
  std::string ToString() const;
};

static_assert(sizeof(MeshVertex) == 32, "MeshVertex is the interleaved GPU layout");

/// Hash of a position by its exact bits (0 and -0 hash alike, as they compare equal).
std::size_t HashPosition(Vec3 p);

}  // namespace rubble::fracture

template <>
struct std::hash<rubble::fracture::MeshVertex> {
  std::size_t operator()(const rubble::fracture::MeshVertex& v) const noexcept {
    return rubble::fracture::HashPosition(v.position);
  }
};
