#pragma once
// Pictures the game draws for itself, as RGBA8 rows top to bottom on a clear background: the
// coin, the level stars and small portraits of its own models. They are pure functions of their
// arguments, so they work without any renderer (tests read their pixels).
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/mesh_data.h"
#include "platform/math/vec3.h"

namespace rubble::content {

/// A gold coin seen face on: a darker rim, a bevelled face lit from the top left and a raised
/// star in the middle.
std::vector<std::uint8_t> CoinPixels(int size);

/// A five-pointed star: gold with a light edge when earned, a dark translucent one when not.
std::vector<std::uint8_t> StarPixels(int size, bool earned);

/// One mesh of a portrait, in the model's own space: colour i paints sub-mesh i (the last one
/// paints the sub-meshes past the list).
struct PicturePart {
  const MeshData* mesh = nullptr;
  std::vector<Color> colors{Color::White()};
  Vec3 offset;  ///< where the mesh's origin sits in the model
};

/// The model seen from a three-quarter view above its front-left, framed to fill the picture,
/// lit by a warm key light from the upper left, a cool fill and a soft rim, with a soft contact
/// shadow under it. Empty parts give a clear picture.
std::vector<std::uint8_t> ModelPixels(const std::vector<PicturePart>& parts, int size);
/// The same on a width x height picture.
std::vector<std::uint8_t> ModelPixels(const std::vector<PicturePart>& parts, int width, int height);

}  // namespace rubble::content
