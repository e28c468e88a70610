#pragma once
// The 2D overlay the UI hands to the renderer: textured, coloured triangles in pixels with the
// origin at the top-left corner, drawn after the 3D scene and the post-effects, batch by batch in
// submission order, alpha-blended. A batch may clip to a pixel rectangle (also top-left origin).
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec2.h"
#include "platform/render/texture.h"

namespace rubble {

struct OverlayVertex {
  Vec2 position;  ///< pixels, top-left origin
  Vec2 uv;
  Color color;
  /// A rounded rectangle the fragment is cut to: the vertex's pixels from its centre, and its
  /// half width, half height, corner radius and edge softness (pixels). A zero half size: none.
  Vec2 local{};
  float shape[4] = {0, 0, 0, 1};
};

struct OverlayBatch {
  TextureHandle texture = 0;  ///< 0 = white
  std::vector<OverlayVertex> vertices;  ///< triangles, 3 vertices each
  bool hasClip = false;
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;  ///< pixels, top-left origin
};

}  // namespace rubble
