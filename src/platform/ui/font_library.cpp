/*
 * Loads font faces through FreeType and turns characters into cells of shared atlas pages on
 * demand. Glyph looks in its cache first; on a miss Rasterise picks a face, renders the coverage,
 * has Place reserve a cell and writes the pixels into the texture store. A face holds one current
 * size, so Metrics and Rasterise go through SetSize before reading from it. With no usable face,
 * both work from the pixel size alone.
 */
#include "platform/ui/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"
#include "platform/ui/texture_store.h"
#include "platform/ui/utf8.h"

namespace rubble {

struct FontLibrary::Impl {
  FT_Library library = nullptr;
  struct Face {
    FT_Face face = nullptr;
    int pixelSize = 0;
  };
  // Search order: the primary if it loaded, then the fallbacks. GlyphInfo::face is an index into
  // this list.
  std::vector<Face> faces;

  // A failed call leaves pixelSize unchanged, so the next request for that size tries again.
  bool SetSize(Face& f, int px) {
    if (f.pixelSize == px) return true;
    if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(px)) != 0) return false;
    f.pixelSize = px;
    return true;
  }
};

FontLibrary::FontLibrary(UiTextureStore& s, FontSettings fs) : impl(std::make_unique<Impl>()), store(&s), settings(std::move(fs)) {
  if (FT_Init_FreeType(&impl->library) != 0) {
    Log::Warning("Font engine could not start; text shows as boxes");
    impl->library = nullptr;
    return;
  }
  std::vector<std::string> paths;
  paths.push_back(settings.primary);
  paths.insert(paths.end(), settings.fallbacks.begin(), settings.fallbacks.end());
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    FT_Face face = nullptr;
    if (FT_New_Face(impl->library, path.c_str(), 0, &face) != 0) {
      Log::Warning("Font \"" + path + "\" could not be loaded; using the fallback font");
      continue;
    }
    // FT_Get_Char_Index reads codes through the selected charmap, and callers pass Unicode code
    // points.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    impl->faces.push_back({face, 0});
  }
  if (impl->faces.empty()) Log::Warning("No font could be loaded; text shows as boxes");
}

FontLibrary::~FontLibrary() {
  // Faces go before the library, since FT_Done_FreeType releases the faces it still owns.
  for (auto& f : impl->faces) FT_Done_Face(f.face);
  if (impl->library) FT_Done_FreeType(impl->library);
}

int FontLibrary::FaceCount() const { return static_cast<int>(impl->faces.size()); }

bool FontLibrary::HasCharacter(char32_t c) const {
  for (const auto& f : impl->faces)
    if (FT_Get_Char_Index(f.face, c) != 0) return true;
  return false;
}

FontMetrics FontLibrary::Metrics(int px) {
  px = std::max(1, px);
  if (auto it = metrics.find(px); it != metrics.end()) return it->second;
  FontMetrics m;
  if (!impl->faces.empty() && impl->SetSize(impl->faces[0], px)) {
    // The first loaded face alone sets the line height, even where fallback faces draw characters.
    // FreeType gives these in 1/64 pixel, so 928 means 14.5, and its descender is normally
    // negative, hence the sign change.
    const FT_Size_Metrics& sm = impl->faces[0].face->size->metrics;
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = -static_cast<float>(sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
  } else {
    m.ascender = static_cast<float>(px) * 0.8f;
    m.descender = static_cast<float>(px) * 0.2f;
    m.lineHeight = static_cast<float>(px) * 1.2f;
  }
  metrics.emplace(px, m);
  return m;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it grows.
const GlyphInfo& FontLibrary::Glyph(char32_t c, int px) {
  px = std::clamp(px, 1, 512);
  // Size in the high half, character in the low: 'A' at 16 pixels is 0x1000000041.
  const std::uint64_t key = (static_cast<std::uint64_t>(px) << 32) | static_cast<std::uint64_t>(c);
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
  // A character no face has shares the replacement glyph's atlas slot.
  if (c != kReplacementChar && !impl->faces.empty() && !HasCharacter(c)) {
    ReportMissing(c);
    // The nested call goes no deeper, because the replacement character skips this branch.
    const GlyphInfo replacement = Glyph(kReplacementChar, px);
    return glyphs.emplace(key, replacement).first->second;
  }
  return glyphs.emplace(key, Rasterise(c, px)).first->second;
}

namespace {

// The scripts a CJK face covers: radicals, kana, bopomofo, the unified ideographs and their
// extensions, Hangul, and the full-width forms Chinese text uses for its punctuation.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

void FontLibrary::ReportMissing(char32_t c) {
  const bool cjk = IsCjk(c);
  bool& reported = cjk ? reportedMissingCjk : reportedMissingOther;
  if (reported) return;
  reported = true;
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (cjk) {
    Log::Warning(std::string("Chinese, Japanese and Korean text cannot be drawn: no loaded font has its characters (") +
                 code + " is the first); they show as replacement marks");
  } else {
    Log::Warning(std::string("No loaded font has the character ") + code + "; it shows as a replacement mark");
  }
}

// Packs cells left to right on shelves, each as tall as its tallest cell, with a one-pixel margin
// around every bitmap. On an empty page a 10x12 glyph lands at (1, 1) and leaves shelfX at 12 and
// shelfH at 14. Only the last page is filled; space left on earlier ones is not revisited.
bool FontLibrary::Place(int w, int h, int& x, int& y, UiTextureId& page) {
  const int size = settings.atlasSize;
  if (w + 2 > size || h + 2 > size) return false;
  if (pages.empty() || shelfX + w + 2 > size) {
    if (!pages.empty()) {
      shelfY += shelfH;
      shelfX = 0;
      shelfH = 0;
    }
  }
  if (pages.empty() || shelfY + h + 2 > size) {
    pages.push_back(store->Create(size, size, nullptr));
    shelfX = shelfY = shelfH = 0;
  }
  page = pages.back();
  x = shelfX + 1;
  y = shelfY + 1;
  shelfX += w + 2;
  shelfH = std::max(shelfH, h + 2);
  return true;
}

GlyphInfo FontLibrary::Rasterise(char32_t c, int px) {
  GlyphInfo g;
  // The first face that has the character, else the replacement character, else a box.
  int faceIndex = -1;
  FT_UInt index = 0;
  // Every face is tried for c before any is tried for the replacement character, so a fallback
  // face's real glyph wins over the primary's replacement mark.
  for (char32_t want : {c, kReplacementChar}) {
    for (std::size_t i = 0; i < impl->faces.size() && faceIndex < 0; ++i)
      if (FT_UInt gi = FT_Get_Char_Index(impl->faces[i].face, want); gi != 0) {
        faceIndex = static_cast<int>(i);
        index = gi;
      }
    if (faceIndex >= 0) break;
  }
  std::vector<std::uint8_t> coverage;
  int bw = 0, bh = 0;
  if (faceIndex >= 0) {
    Impl::Face& f = impl->faces[static_cast<std::size_t>(faceIndex)];
    if (impl->SetSize(f, px) && FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_GlyphSlot slot = f.face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      bw = static_cast<int>(bm.width);
      bh = static_cast<int>(bm.rows);
      coverage.resize(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
      // Copied row by row because pitch, the step between FreeType's rows, can differ from the
      // width.
      for (int row = 0; row < bh; ++row)
        std::memcpy(&coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(bw)],
                    bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, static_cast<std::size_t>(bw));
      g.bearingX = static_cast<float>(slot->bitmap_left);
      g.bearingY = static_cast<float>(slot->bitmap_top);
      g.advance = static_cast<float>(slot->advance.x) / 64.0f;
      // Set only after loading and rendering both succeed; otherwise it stays -1 and the box below
      // is drawn.
      g.face = faceIndex;
    }
  }
  if (g.face < 0) {
    // No face at all (or it failed): an outlined box, so missing text is visible.
    if (c == U' ') {
      g.advance = static_cast<float>(px) * 0.3f;
      return g;
    }
    // At 32 pixels the box is 16 wide and 22 high with a 2-pixel outline, and the pen advances
    // 22.4.
    bw = std::max(3, px / 2);
    bh = std::max(3, px * 7 / 10);
    coverage.assign(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), 0);
    const int t = std::max(1, px / 16);
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x)
        if (x < t || y < t || x >= bw - t || y >= bh - t) coverage[static_cast<std::size_t>(y * bw + x)] = 255;
    g.bearingX = static_cast<float>(px) * 0.1f;
    g.bearingY = static_cast<float>(bh);
    g.advance = static_cast<float>(bw) + static_cast<float>(px) * 0.2f;
  }
  if (bw == 0 || bh == 0) return g;  // blank glyph (space)
  int x = 0, y = 0;
  UiTextureId page = 0;
  // A bitmap too large for a page keeps its advance but has texture 0, so the text keeps its
  // spacing.
  if (!Place(bw, bh, x, y, page)) return g;
  std::uint8_t* pixels = store->Pixels(page);
  const int size = settings.atlasSize;
  for (int row = 0; row < bh; ++row)
    for (int col = 0; col < bw; ++col) {
      std::uint8_t* p = pixels + (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(size) +
                                  static_cast<std::size_t>(x + col)) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = coverage[static_cast<std::size_t>(row * bw + col)];
    }
  store->MarkDirty(page, x, y, bw, bh);
  const float inv = 1.0f / static_cast<float>(size);
  g.texture = page;
  g.width = bw;
  g.height = bh;
  // The margin stays outside the range: x = 1 and bw = 10 on a 1024 page give 1/1024 to 11/1024.
  g.uvMin = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
  g.uvMax = {static_cast<float>(x + bw) * inv, static_cast<float>(y + bh) * inv};
  return g;
}

}  // namespace rubble
