#pragma once
// Settings of a fracture into pieces as the fracture components carry them: the library's
// record plus the material of the cut faces.
#include <cstdint>
#include <memory>

#include "fracture/fracture_options.h"
#include "fracture/slice_options.h"
#include "platform/math/vec2.h"

namespace rubble {

class Material;

struct FractureOptions {
  std::int32_t fragmentCount = 10;        ///< pieces to cut the mesh into (before the split into parts)
  bool xAxis = true;                      ///< the random cut normal may have an x component
  bool yAxis = true;
  bool zAxis = true;
  bool detectFloatingFragments = false;   ///< split every piece into its connected parts
  bool asynchronous = false;              ///< one cut per frame (a timed routine)
  std::shared_ptr<Material> insideMaterial;  ///< material of the cut faces; none: the surface's
  Vec2 textureScale{1.0f, 1.0f};          ///< scale of cut-face texture coordinates
  Vec2 textureOffset{0.0f, 0.0f};

  fracture::FractureOptions ToLibrary() const;
};

struct SliceOptions {
  bool enableReslicing = false;           ///< each slice gets a slice component of its own
  std::int32_t maxResliceCount = 1;       ///< cuts allowed in a chain of reslices
  bool detectFloatingFragments = false;
  std::shared_ptr<Material> insideMaterial;
  Vec2 textureScale{1.0f, 1.0f};
  Vec2 textureOffset{0.0f, 0.0f};

  fracture::SliceOptions ToLibrary() const;
};

}  // namespace rubble
