#pragma once
// Fonts for UI text: a primary face (DejaVu Sans) and fallback faces (a CJK font) loaded with
// FreeType, and a glyph atlas of RGBA8 pages (white, coverage in alpha) in the UI texture store.
// A character missing from every face shows the replacement glyph, and the first such character
// is reported once as a warning (once more for the first Chinese, Japanese or Korean one, which
// says that such text cannot be drawn); a font file that cannot be loaded is reported once as a
// warning and the next face takes its place.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/vec2.h"
#include "platform/ui/draw_list.h"

namespace rubble {

class UiTextureStore;

struct FontSettings {
  std::string primary = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::vector<std::string> fallbacks = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
  int atlasSize = 1024;  ///< width and height of each atlas page, pixels
};

struct GlyphInfo {
  UiTextureId texture = 0;  ///< store id of the atlas page (0: nothing to draw, e.g. a space)
  Vec2 uvMin, uvMax;
  int width = 0, height = 0;  ///< bitmap size, pixels
  float bearingX = 0;         ///< from the pen to the bitmap's left edge, pixels
  float bearingY = 0;         ///< from the baseline up to the bitmap's top edge, pixels
  float advance = 0;          ///< pen movement, pixels
  int face = -1;              ///< which face drew it (-1: the built-in box)
};

struct FontMetrics {
  float ascender = 0;   ///< pixels above the baseline
  float descender = 0;  ///< pixels below the baseline (positive)
  float lineHeight = 0;
};

class FontLibrary {
 public:
  FontLibrary(UiTextureStore& store, FontSettings settings = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The glyph of a character at a pixel size, rasterised into the atlas on first use.
  const GlyphInfo& Glyph(char32_t c, int pixelSize);
  FontMetrics Metrics(int pixelSize);
  /// Number of faces that loaded.
  int FaceCount() const;
  /// Whether some loaded face has the character.
  bool HasCharacter(char32_t c) const;
  std::size_t AtlasPages() const { return pages.size(); }
  const std::vector<UiTextureId>& Pages() const { return pages; }

 private:
  struct Impl;
  GlyphInfo Rasterise(char32_t c, int pixelSize);
  bool Place(int w, int h, int& x, int& y, UiTextureId& page);
  void ReportMissing(char32_t c);

  std::unique_ptr<Impl> impl;
  UiTextureStore* store;
  FontSettings settings;
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs;
  std::unordered_map<int, FontMetrics> metrics;
  std::vector<UiTextureId> pages;
  int shelfX = 0, shelfY = 0, shelfH = 0;
  bool reportedMissingCjk = false, reportedMissingOther = false;
};

}  // namespace rubble
