#pragma once
#include <cstdint>
#include <string>

#include "platform/math/vec2.h"

namespace rubble::fracture {

/// Settings of a one-plane slice.
struct SliceOptions {
  bool enableReslicing = false;          ///< each slice may be cut again
  std::int32_t maxResliceCount = 1;      ///< cuts allowed in a chain of reslices
  bool detectFloatingFragments = false;  ///< split every piece into its connected parts
  std::string insideMaterial;            ///< material name of the cut faces; empty = none
  Vec2 textureScale{1.0f, 1.0f};
  Vec2 textureOffset{0.0f, 0.0f};
};

}  // namespace rubble::fracture
