#pragma once
// Places the glyphs of a text in a rectangle: line breaks at spaces (and between CJK
// characters, which have no spaces), explicit newlines, horizontal and vertical alignment, and
// optionally a smaller size when the text would not fit its rectangle.
#include <string_view>
#include <vector>

#include "platform/ui/affine2.h"
#include "platform/ui/draw_list.h"

namespace rubble {

class FontLibrary;

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight };

struct TextLayoutParams {
  float fontSize = 32;    ///< reference units
  float pixelScale = 1;   ///< pixels per reference unit where the text is drawn
  UiRect rect;            ///< element space
  TextAlign align = TextAlign::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  /// Smaller sizes (down to minPixelSize) when the text would overflow its rectangle at fontSize.
  bool shrinkToFit = false;
  float minPixelSize = 0;  ///< pixels on screen
};

struct LaidGlyph {
  Vec2 min, max;  ///< element space
  Vec2 uvMin, uvMax;
  UiTextureId texture = 0;  ///< store id
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  int lines = 0;
  float width = 0, height = 0;  ///< of the laid-out block, element units
  int pixelSize = 0;            ///< the size the glyphs were drawn at
  bool fits = true;             ///< the block lies inside the rectangle
};

void LayoutText(FontLibrary& fonts, std::u32string_view text, const TextLayoutParams& p, TextLayoutResult& out);

}  // namespace rubble
