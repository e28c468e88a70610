#pragma once
// Procedural wall pictures of the realistic city: brick, concrete panels, plaster and an office
// curtain wall; and the ground tiles of the playground. Each is a small square RGBA picture (rows from the top) that covers one face of
// a building piece; the same seed always gives the same picture.
#include <cstdint>
#include <vector>

namespace rubble::content {

enum class WallPicture { Brick, Concrete, Plaster, Office };

struct Picture {
  int size = 0;                    ///< width and height in pixels
  std::vector<std::uint8_t> rgba;  ///< size * size * 4 bytes
};

/// A picture of this kind, about the colour given (0..255 per channel).
Picture MakeWallPicture(WallPicture kind, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint32_t seed,
                        int size = 64);

/// Ground tiles: mown grass in light and dark squares, cast concrete slabs, or a test-range
/// checker. The picture repeats seamlessly when laid edge to edge, one per tile of a floor.
enum class GroundPicture { Grass, Concrete, Checker };

/// A ground tile about the colour given; blades, pores and a per-square shade vary it.
Picture MakeGroundPicture(GroundPicture kind, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint32_t seed,
                          int size = 128);

}  // namespace rubble::content
