/*
 * Turns a text into quads for the painter. The glyphs laid out last time are reused while the
 * inputs that shape them stay the same; otherwise those inputs are recorded, the string is decoded
 * and LayoutText fills the cached result again. Colour and the toScreen transform are applied on
 * every draw, so neither belongs to the comparison.
 */
#include "platform/ui/text.h"

#include "platform/ui/utf8.h"

namespace rubble {

void Text::Populate(UiPainter& painter, const UiGeometry& g) {
  if (!g.fonts) return;
  // Any new field that affects the layout must be compared here and copied below, or changing it
  // would leave the old glyphs on screen.
  const bool same = cache.fonts == g.fonts && cache.fontSize == fontSize && cache.pixelScale == g.pixelScale &&
                    cache.lineSpacing == lineSpacing && cache.alignment == alignment && cache.wrap == wrap &&
                    cache.shrinkToFit == shrinkToFit && cache.minPixelSize == minPixelSize &&
                    cache.rect.x == g.rect.x && cache.rect.y == g.rect.y && cache.rect.w == g.rect.w &&
                    cache.rect.h == g.rect.h && cache.text == text;
  if (!same) {
    cache.fonts = g.fonts;
    cache.fontSize = fontSize;
    cache.pixelScale = g.pixelScale;
    cache.lineSpacing = lineSpacing;
    cache.alignment = alignment;
    cache.wrap = wrap;
    cache.shrinkToFit = shrinkToFit;
    cache.minPixelSize = minPixelSize;
    cache.rect = g.rect;
    cache.text = text;
    DecodeUtf8(text, cache.decoded);
    TextLayoutParams p;
    p.fontSize = fontSize;
    p.pixelScale = g.pixelScale;
    p.rect = g.rect;
    p.align = alignment;
    p.wrap = wrap;
    p.lineSpacing = lineSpacing;
    p.shrinkToFit = shrinkToFit;
    p.minPixelSize = minPixelSize;
    LayoutText(*g.fonts, cache.decoded, p, cache.result);
  }
  const Color c = DrawColor();
  for (const LaidGlyph& lg : cache.result.glyphs) {
    // All four corners are transformed, not just min and max, so a rotated element still gets a
    // correct quad.
    const Vec2 corners[4] = {g.toScreen.Apply(lg.min), g.toScreen.Apply({lg.max.x, lg.min.y}),
                             g.toScreen.Apply(lg.max), g.toScreen.Apply({lg.min.x, lg.max.y})};
    painter.Quad(lg.texture, nullptr, corners, lg.uvMin, lg.uvMax, c);
  }
}

}  // namespace rubble
