#pragma once
// What the UI draws each frame: batches of triangles in screen pixels (top-left origin, y down)
// with one texture and an optional clip rectangle each, in back-to-front order. A UiDrawSink
// (the renderer's overlay, the software rasteriser, a test recorder) receives them.
#include <cmath>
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

/// A rounded rectangle that a triangle's pixels are cut to by their signed distance from its
/// edge, in screen pixels: the half size, the corner radius and the width of the edge's ramp
/// (1: an antialiased edge; wider: a soft shadow). A zero half size: no shape, the whole triangle.
struct UiShape {
  float halfW = 0, halfH = 0, radius = 0, softness = 1;
  bool Active() const { return halfW > 0 && halfH > 0; }
};

/// Coverage (0..1) of a point at `local` pixels from the shape's centre; the UI fragment
/// shader computes the same.
inline float UiShapeCoverage(Vec2 local, const UiShape& s) {
  if (!s.Active()) return 1;
  const float r = std::fmin(s.radius, std::fmin(s.halfW, s.halfH));
  const float qx = std::fabs(local.x) - s.halfW + r, qy = std::fabs(local.y) - s.halfH + r;
  const float ox = std::fmax(qx, 0.0f), oy = std::fmax(qy, 0.0f);
  const float d = std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
  const float soft = std::fmax(s.softness, 1.0f);
  return std::fmin(std::fmax(0.5f - d / soft, 0.0f), 1.0f);
}

struct UiVertex {
  Vec2 position;  ///< pixels, top-left origin
  Vec2 uv;
  Color color;
  Vec2 local{};     ///< pixels from the shape's centre, in the shape's own axes
  UiShape shape{};  ///< none by default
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
