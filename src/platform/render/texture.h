#pragma once
// Texture handles as game and UI code see them: a plain number, 0 meaning the built-in white
// texture. The renderer owns the pixels; a handle stays valid until DestroyTexture.
#include <cstdint>

namespace rubble {

using TextureHandle = std::uint32_t;

/// Pixel layout of texture data handed to the renderer.
enum class TextureFormat {
  Rgba8,  ///< 4 bytes per pixel, r g b a
  Alpha8  ///< 1 byte per pixel; sampled as white with that alpha (glyph atlases)
};

}  // namespace rubble
