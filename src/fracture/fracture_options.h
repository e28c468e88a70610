#pragma once
#include <cstdint>
#include <string>

#include "platform/math/vec2.h"

namespace rubble::fracture {

/// Settings of a fracture into pieces.
struct FractureOptions {
  std::int32_t fragmentCount = 10;  ///< pieces to cut the mesh into (before the split into parts)
  bool xAxis = true;                ///< the random cut normal may have an x component
  bool yAxis = true;
  bool zAxis = true;
  bool detectFloatingFragments = false;  ///< split every piece into its connected parts
  bool asynchronous = false;             ///< the caller runs the frame-by-frame variant
  std::string insideMaterial;            ///< material name of the cut faces (sub-mesh 1); empty = none
  Vec2 textureScale{1.0f, 1.0f};         ///< scale of cap texture coordinates
  Vec2 textureOffset{0.0f, 0.0f};        ///< offset of cap texture coordinates
};

}  // namespace rubble::fracture
