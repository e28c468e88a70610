#pragma once
// What the UI draws each frame: batches of triangles in screen pixels (top-left origin, y down)
// with one texture and an optional clip rectangle each, in back-to-front order. A UiDrawSink
// (the renderer's overlay, the software rasteriser, a test recorder) receives them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec2.h"

namespace rubble {

/// Texture id as the sink knows it; 0 is a 1x1 white texture.
using UiTextureId = std::uint32_t;

/// An optional material on an image (a highlight shader, say); shared and immutable.
struct UiMaterial {
  std::string name;
  Color tint = Color::White();  ///< multiplied in by sinks that cannot run the named shader
};

struct UiVertex {
  Vec2 position;  ///< pixels, top-left origin
  Vec2 uv;
  Color color;
};

struct UiBatch {
  UiTextureId texture = 0;
  const UiMaterial* material = nullptr;  ///< owned by the image that uses it; valid for the frame
  std::vector<UiVertex> vertices;        ///< triangle list
  bool hasClip = false;
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;  ///< pixels
};

/// Batches of one frame. The storage is kept between frames; only the first `count` are live.
struct UiDrawList {
  std::vector<UiBatch> batches;
  std::size_t count = 0;
  std::size_t VertexCount() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) n += batches[i].vertices.size();
    return n;
  }
};

/// Receives textures and the frame's batches.
class UiDrawSink {
 public:
  virtual ~UiDrawSink() = default;
  /// Creates an RGBA8 texture (rows top to bottom); returns its id (never 0).
  virtual UiTextureId CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
  /// Replaces a sub-rectangle; rgba holds width*height packed pixels.
  virtual void UpdateTexture(UiTextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) = 0;
  /// Frees a texture the UI no longer shows.
  virtual void DestroyTexture(UiTextureId texture) = 0;
  /// The frame's batches (transient: valid during the call).
  virtual void Submit(const UiDrawList& list) = 0;
};

}  // namespace rubble
