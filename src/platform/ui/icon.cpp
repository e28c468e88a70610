/*
 * Draws a named icon as one textured quad centred in the element's rectangle. Populate resolves
 * the name to a character code, asks the font library for that glyph at its on-screen pixel size
 * and hands the atlas cell to the painter.
 */
#include "platform/ui/icon.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font_library.h"
#include "platform/ui/ui_painter.h"

namespace rubble {

void Icon::Populate(UiPainter& painter, const UiGeometry& g) {
  if (!g.fonts) return;
  // A failed lookup is remembered as well, until the name or the library changes.
  if (resolvedBy != g.fonts || resolved != name) {
    resolvedBy = g.fonts;
    resolved = name;
    code = name.empty() ? 0 : g.fonts->Icon(name);
  }
  if (code == 0) return;
  const float side = std::min(g.rect.w, g.rect.h) * scale;
  const int px = std::max(1, static_cast<int>(std::lround(side * g.pixelScale)));
  const GlyphInfo& glyph = g.fonts->Glyph(code, px, FontFace::Icon);
  if (glyph.texture == 0) return;
  // Centre the glyph's ink box (icon fonts draw each icon inside an em square, but the ink is
  // what the eye centres on).
  const float inv = 1.0f / g.pixelScale;
  const Vec2 centre = g.rect.Center();
  const float w = static_cast<float>(glyph.width) * inv, h = static_cast<float>(glyph.height) * inv;
  // Snaps the corner to whole pixels: centre 10.2, glyph 9 pixels, scale 2 gives 15.9, rounded to
  // 16, so 8 units.
  const Vec2 min{std::round((centre.x - w * 0.5f) * g.pixelScale) * inv, std::round((centre.y - h * 0.5f) * g.pixelScale) * inv};
  const Vec2 max{min.x + w, min.y + h};
  const Vec2 corners[4] = {g.toScreen.Apply(min), g.toScreen.Apply({max.x, min.y}), g.toScreen.Apply(max),
                           g.toScreen.Apply({min.x, max.y})};
  painter.Quad(glyph.texture, nullptr, corners, glyph.uvMin, glyph.uvMax, DrawColor());
}

}  // namespace rubble
