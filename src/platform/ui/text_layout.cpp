/*
 * Works out where each glyph of a text goes, at one whole pixel size. LayoutText converts the
 * requested size to pixels, lets Break fetch glyphs and choose lines, and repeats Break at smaller
 * sizes while the block overflows and shrinking is allowed. It then aligns the lines in pixels and
 * divides by the scale to return to element units. The glyph and line lists passed between the two
 * describe the last size tried.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font_library.h"

namespace rubble {
namespace {

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

struct Line {
  std::size_t begin, end;  // [begin, end) into the character list
  float width;             // pixels, trailing spaces excluded
};

}  // namespace

namespace {

// Lines of a text at one pixel size: the glyphs, the greedy breaks and the block's height.
struct Breaking {
  int px = 1;
  FontMetrics metrics;
  float blockHeight = 0, widest = 0;
};

// Fills glyphs with one entry per character, so an index into text is also an index into glyphs. A
// newline's entry is null; no Line range contains a newline, so that null is never read. The
// pointers are kept while later glyphs are fetched, so the references from Glyph must stay valid
// meanwhile.
Breaking Break(FontLibrary& fonts, std::u32string_view text, const TextLayoutParams& p, int px,
               std::vector<const GlyphInfo*>& glyphs, std::vector<Line>& lines) {
  Breaking b;
  b.px = px;
  b.metrics = fonts.Metrics(px);
  const float scale = p.pixelScale > 0 ? p.pixelScale : 1.0f;
  const float maxWidth = p.rect.w * scale;
  glyphs.clear();
  for (char32_t c : text) glyphs.push_back(c == U'\n' ? nullptr : &fonts.Glyph(c == U'\t' ? U' ' : c, px));

  // Greedy breaking: remember the last place a line may end; break there when the next
  // character would cross the right edge.
  lines.clear();
  std::size_t start = 0;
  float x = 0;
  std::size_t breakAt = 0;  // a line may end before this index (0: nowhere yet)
  // Any visible character resets trailing, so only spaces at the end are taken off. Advances 10,
  // 5, 10, 5, 5 for "a b" plus two spaces add up to 35, less 10, giving 25.
  auto trimmedWidth = [&](std::size_t from, std::size_t to) {
    float w = 0, trailing = 0;
    for (std::size_t i = from; i < to; ++i) {
      const bool space = text[i] == U' ' || text[i] == U'\t';
      w += glyphs[i]->advance;
      trailing = space ? trailing + glyphs[i]->advance : 0;
    }
    return w - trailing;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      lines.push_back({start, i, trimmedWidth(start, i)});
      start = i + 1;
      x = 0;
      breakAt = 0;
      continue;
    }
    const bool space = c == U' ' || c == U'\t';
    if (i > start && IsCjk(c) && !space) breakAt = i;
    const float adv = glyphs[i]->advance;
    // Spaces never start a new line; they may hang past the edge. Requiring i > start puts at
    // least one character on each wrapped line, so a rectangle narrower than a glyph still makes
    // progress.
    if (p.wrap && !space && i > start && x + adv > maxWidth + 0.01f) {
      // With advances of 10 and a width of 45, "ab cde" overflows at d: breakAt is 3, the line
      // ends there with width 20, and c moves down. A word with no break place is cut right before
      // i.
      const std::size_t cut = breakAt > start ? breakAt : i;
      lines.push_back({start, cut, trimmedWidth(start, cut)});
      start = cut;
      while (start < text.size() && (text[start] == U' ' || text[start] == U'\t')) ++start;
      x = 0;
      // Characters already passed but moved to the new line must be measured again. They hold no
      // break place, since breakAt was the last one.
      for (std::size_t k = start; k < i; ++k) x += glyphs[k]->advance;
      breakAt = 0;
    }
    x += adv;
    if (space || IsCjk(c)) breakAt = i + 1;
  }
  // Runs even for empty text or after a final newline, so lines has at least one entry and the
  // size() - 1 below cannot wrap around.
  lines.push_back({start, text.size(), trimmedWidth(start, text.size())});
  const float lineStep = b.metrics.lineHeight * p.lineSpacing;
  b.blockHeight = b.metrics.ascender + b.metrics.descender + lineStep * static_cast<float>(lines.size() - 1);
  for (const Line& l : lines) b.widest = std::max(b.widest, l.width);
  return b;
}

}  // namespace

void LayoutText(FontLibrary& fonts, std::u32string_view text, const TextLayoutParams& p, TextLayoutResult& out) {
  out.glyphs.clear();
  out.lines = 0;
  out.width = out.height = 0;
  const float scale = p.pixelScale > 0 ? p.pixelScale : 1.0f;
  const int asked = std::max(1, static_cast<int>(std::lround(p.fontSize * scale)));
  // Text asked for below the minimum keeps its size: 10 pixels with a minimum of 12 gives smallest
  // 10, so it is neither enlarged nor shrunk.
  const int smallest = std::min(asked, std::max(1, static_cast<int>(std::ceil(p.minPixelSize))));
  const float rectW = p.rect.w * scale, rectH = p.rect.h * scale;

  // Kept between calls to reuse their memory, one pair per thread; Break clears both before
  // filling them.
  thread_local std::vector<const GlyphInfo*> glyphs;
  thread_local std::vector<Line> lines;
  Breaking b = Break(fonts, text, p, asked, glyphs, lines);
  // Shrinking to fit: the size that the overflow suggests (width scales with the size; a
  // wrapped block's area does), then a pixel at a time while rounding still overflows.
  const auto overflow = [&](const Breaking& k) { return k.widest > rectW + 0.5f || k.blockHeight > rectH + 0.5f; };
  for (int tries = 0; p.shrinkToFit && b.px > smallest && overflow(b) && tries < 8; ++tries) {
    float ratio = 1;
    if (b.widest > rectW) ratio = std::min(ratio, rectW / b.widest);
    // A wrapped block 100 high in 64 gives sqrt(0.64) = 0.8, so 32 pixels becomes 25.
    if (b.blockHeight > rectH) ratio = std::min(ratio, p.wrap ? std::sqrt(rectH / b.blockHeight) : rectH / b.blockHeight);
    // Capping at one pixel less makes every try smaller, even when the ratio is close to 1.
    int next = std::min(b.px - 1, static_cast<int>(std::floor(static_cast<float>(b.px) * ratio)));
    next = std::max(smallest, next);
    b = Break(fonts, text, p, next, glyphs, lines);
  }
  const FontMetrics& m = b.metrics;
  const float lineStep = m.lineHeight * p.lineSpacing;
  const float blockHeight = b.blockHeight;
  // Relies on TextAlign listing three columns per row, top to bottom: LowerCenter is 7, so column
  // 1 and row 2.
  const int a = static_cast<int>(p.align);
  const int column = a % 3, row = a / 3;
  // For a block too tall this is negative: middle alignment spills over both edges, lower
  // alignment over the top.
  float top = row == 0 ? 0.0f : row == 1 ? (rectH - blockHeight) * 0.5f : rectH - blockHeight;
  top = std::round(top);
  const float inv = 1.0f / scale;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float pen = column == 0 ? 0.0f : column == 1 ? (rectW - line.width) * 0.5f : rectW - line.width;
    pen = std::round(pen);
    const float baseline = top + std::round(m.ascender + lineStep * static_cast<float>(li));
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const GlyphInfo& g = *glyphs[i];
      // A glyph without a texture adds no quad, but the pen still moves past it.
      if (g.texture != 0) {
        const float x0 = std::round(pen + g.bearingX), y0 = baseline - g.bearingY;
        LaidGlyph lg;
        lg.min = {p.rect.x + x0 * inv, p.rect.y + y0 * inv};
        lg.max = {p.rect.x + (x0 + static_cast<float>(g.width)) * inv,
                  p.rect.y + (y0 + static_cast<float>(g.height)) * inv};
        lg.uvMin = g.uvMin;
        lg.uvMax = g.uvMax;
        lg.texture = g.texture;
        out.glyphs.push_back(lg);
      }
      pen += g.advance;
    }
  }
  out.lines = static_cast<int>(lines.size());
  out.width = b.widest * inv;
  out.height = blockHeight * inv;
  out.pixelSize = b.px;
  out.fits = !overflow(b);
}

}  // namespace rubble
