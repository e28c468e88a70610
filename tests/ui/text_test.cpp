/*
 * Checks the path from bytes to drawn text: UTF-8 decoding, glyph lookup through a chain of font
 * faces, line layout, and the Text widget's vertices. DecodeUtf8 turns bad bytes into replacement
 * characters, FontLibrary finds a face for each character or falls back to a substitute, and
 * LayoutText places the glyphs in a rectangle. The font tests need only a texture store, while the
 * widget test uses the full UI fixture. LogCapture objects catch the warnings, and where one is
 * created decides which warnings a test counts.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/font_library.h"
#include "platform/ui/texture_store.h"
#include "platform/ui/utf8.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
  struct Case {
    std::string bytes;
    std::u32string chars;
  };
  // A sequence cut short gives one replacement for its valid beginning: E8 B4 before an A is one.
  // Where the second byte is already impossible after the first, as in ED A0 80, each byte gets
  // its own, here three. Literals such as "a\xFF" "b" are split because a hex escape would
  // otherwise swallow the b as another digit.
  const Case cases[] = {
      {"37 %", U"37 %"},
      {"\xE8\xB4\xAD\xE4\xB9\xB0", U"购买"},
      {"\xEF\xBC\x9F", U"？"},
      {"\xF0\x9F\x92\xA5", U"\U0001F4A5"},
      {"a\xFF" "b", U"a\uFFFDb"},
      {"\xC3", U"\uFFFD"},                    // cut short at the end
      {"\xE8\xB4" "A", U"\uFFFDA"},           // cut short: one replacement, the A survives
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong form
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80\x80", U"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.chars) << c.bytes;
}

class UiFonts : public ::testing::Test {
 protected:
  // Being a fixture member, the store outlives the FontLibrary objects that the test bodies build
  // on it.
  UiTextureStore store;
};

TEST_F(UiFonts, ChinesePromptIsCoveredThroughTheFallbackFace) {
  FontLibrary fonts(store);
  // Face 0 is the primary and face 1 the CJK fallback; the face indices checked below mean nothing
  // unless both loaded.
  ASSERT_EQ(fonts.FaceCount(), 2);
  for (char32_t c : DecodeUtf8("购买这个武器花费 300 金币？")) {
    const GlyphInfo& g = fonts.Glyph(c, 32);
    EXPECT_GE(g.face, 0) << static_cast<unsigned>(c);
    if (c == U'购' || c == U'？') {
      EXPECT_EQ(g.face, 1) << "from the CJK fallback";
    }
    if (c == U'3') {
      EXPECT_EQ(g.face, 0) << "digits from the primary face";
    }
  }
  EXPECT_EQ(fonts.AtlasPages(), 1u);
}

TEST_F(UiFonts, MissingFontFallsBackWithAWarning) {
  // Must exist before the library, whose constructor already logs the warning checked below.
  LogCapture log;
  FontSettings s;
  s.primary = "/no/such/font.ttf";
  FontLibrary fonts(store, s);
  EXPECT_TRUE(log.Contains("Font \"/no/such/font.ttf\" could not be loaded; using the fallback font", LogLevel::Warning));
  // Only the primary path was replaced, so the default fallback is the one face left.
  EXPECT_EQ(fonts.FaceCount(), 1);
  EXPECT_GT(fonts.Glyph(U'A', 24).width, 0) << "the fallback draws Latin letters too";

  // Now neither path exists, and glyphs report face -1.
  s.fallbacks = {"/no/such/other.ttf"};
  FontLibrary none(store, s);
  EXPECT_TRUE(log.Contains("No font could be loaded; text shows as boxes", LogLevel::Warning));
  const GlyphInfo& box = none.Glyph(U'A', 24);
  EXPECT_EQ(box.face, -1);
  EXPECT_GT(box.width, 0) << "a visible box, not nothing";
}

TEST_F(UiFonts, UnknownCharacterAndInvalidBytesShowTheReplacementGlyph) {
  FontLibrary fonts(store);
  // This reference is read again after further lookups and a layout, so the test relies on Glyph's
  // references staying valid.
  const GlyphInfo& replacement = fonts.Glyph(kReplacementChar, 32);
  ASSERT_GT(replacement.width, 0);
  const GlyphInfo& unknown = fonts.Glyph(0x10FFFD, 32);  // private use: in no face
  EXPECT_EQ(unknown.uvMin, replacement.uvMin) << "drawn with the replacement glyph";

  TextLayoutResult r;
  LayoutText(fonts, DecodeUtf8("A\xFF\xFE" "B"), {}, r);
  // A, one replacement for each of the two bad bytes, and B.
  ASSERT_EQ(r.glyphs.size(), 4u);
  EXPECT_EQ(r.glyphs[1].uvMin, replacement.uvMin);
  EXPECT_EQ(r.glyphs[2].uvMin, replacement.uvMin);
}

// Without a CJK face (the browser build packs none) a Chinese prompt says once that such text
// cannot be drawn, and another character no face has is reported once on its own; with the
// face, nothing is said.
TEST_F(UiFonts, TextNoFaceCanDrawIsReportedOncePerKind) {
  const std::string cjkWarning = "Chinese, Japanese and Korean text cannot be drawn";
  auto count = [](const LogCapture& log, const std::string& text) {
    std::size_t n = 0;
    // Adds 1 for each warning that contains the text; lines of other levels do not count.
    for (const LogLine& l : log.Lines()) n += l.level == LogLevel::Warning && l.text.find(text) != std::string::npos;
    return n;
  };
  FontSettings latinOnly;
  latinOnly.fallbacks.clear();
  for (const bool cjkFace : {false, true}) {
    SCOPED_TRACE(cjkFace ? "with the CJK face" : "without it");
    FontLibrary fonts(store, cjkFace ? FontSettings{} : latinOnly);
    // Created after the library and anew in each pass, so only warnings from the glyph lookups
    // below are counted.
    LogCapture log;
    // Two sizes mean separate lookups of the same characters, which must not repeat the warning.
    for (const int px : {24, 32})
      for (char32_t c : DecodeUtf8("购买这个武器花费 300 金币？")) fonts.Glyph(c, px);
    EXPECT_EQ(count(log, cjkWarning), cjkFace ? 0u : 1u);
    // The total is checked too, so the full-width question mark must fall under the CJK warning
    // and not add one of its own.
    EXPECT_EQ(log.Count(LogLevel::Warning), cjkFace ? 0u : 1u) << "Latin digits and spaces draw";
    fonts.Glyph(0x10FFFD, 24);  // private use: in no face
    fonts.Glyph(0x10FFFE, 24);
    EXPECT_EQ(count(log, "No loaded font has the character U+10FFFD"), 1u);
    // The search text without a code point also matches a report for U+10FFFE, so a count of 1
    // shows that the second missing character added none.
    EXPECT_EQ(count(log, "No loaded font has the character"), 1u);
  }
}

TEST_F(UiFonts, WrapsAtSpacesAndBetweenCjkCharactersAndAligns) {
  FontLibrary fonts(store);
  TextLayoutParams p;
  p.fontSize = 30;
  p.rect = {0, 0, 200, 300};
  TextLayoutResult r;
  LayoutText(fonts, U"one two three four five", p, r);
  EXPECT_GT(r.lines, 1);
  EXPECT_LE(r.width, 200.5f);
  LayoutText(fonts, U"购买这个武器花费购买这个武器花费", p, r);
  EXPECT_EQ(r.lines, 3) << "16 ideographs of 30 units in 200 units: 6 per line";
  // Stays off for the rest of the test, so the "a\nb" case shows that a newline breaks the line
  // even without wrapping.
  p.wrap = false;
  LayoutText(fonts, U"one two three four five", p, r);
  EXPECT_EQ(r.lines, 1);
  LayoutText(fonts, U"a\nb", p, r);
  EXPECT_EQ(r.lines, 2);

  p.align = TextAlign::MiddleCenter;
  LayoutText(fonts, U"HI", p, r);
  const float mid = (r.glyphs.front().min.x + r.glyphs.back().max.x) * 0.5f;
  // The rectangle is 200x300, so its centre is (100, 150). The middle is measured on the glyph
  // boxes, not the line box, hence the tolerances.
  EXPECT_NEAR(mid, 100, 2.0f);
  const float midY = (r.glyphs.front().min.y + r.glyphs.front().max.y) * 0.5f;
  EXPECT_NEAR(midY, 150, 4.0f);
}

TEST_F(UiFonts, ShrinksToFitItsBoxDownToTheReadableMinimum) {
  FontLibrary fonts(store);
  struct Case {
    const char* name;
    bool wrap;
    UiRect box;
    float minPixels;
    bool shrinks, fits;
  };
  // The title has 36 characters. At size 60 even 60 units for each make 2160, which fits in 4000,
  // while a 60-unit box leaves under 2 units each, too few at the minimum of 12.
  const Case cases[] = {
      {"a title wider than its one-line box", false, {0, 0, 600, 120}, 12, true, true},
      {"a wrapped title taller than its box", true, {0, 0, 500, 110}, 12, true, true},
      {"a box too small even at the minimum", false, {0, 0, 60, 120}, 12, true, false},
      {"a text that fits keeps its size", false, {0, 0, 4000, 120}, 12, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayoutParams p;
    p.fontSize = 60;
    p.rect = c.box;
    p.wrap = c.wrap;
    p.shrinkToFit = true;
    p.minPixelSize = c.minPixels;
    TextLayoutResult r;
    LayoutText(fonts, U"WATCH A VIDEO TO DOUBLE YOUR REWARD?", p, r);
    EXPECT_EQ(r.pixelSize < 60, c.shrinks) << r.pixelSize;
    EXPECT_GE(r.pixelSize, 12);
    EXPECT_EQ(r.fits, c.fits);
    // A text that still overflows at the minimum size is left out, as its edges may lie outside
    // the box.
    if (c.fits) {
      EXPECT_LE(r.width, c.box.w + 0.5f);
      EXPECT_LE(r.height, c.box.h + 0.5f);
      for (const LaidGlyph& g : r.glyphs) {
        EXPECT_GE(g.min.x, c.box.x - 0.5f);
        EXPECT_LE(g.max.x, c.box.x + c.box.w + 0.5f);
      }
    }
  }
  // Without shrinking the same title runs past both edges of its box and says so.
  TextLayoutParams p;
  p.fontSize = 60;
  p.rect = {0, 0, 600, 120};
  p.wrap = false;
  // Centring splits the overflow between both sides, so the first glyph starts left of 0 and the
  // last ends right of 600.
  p.align = TextAlign::MiddleCenter;
  TextLayoutResult r;
  LayoutText(fonts, U"WATCH A VIDEO TO DOUBLE YOUR REWARD?", p, r);
  EXPECT_FALSE(r.fits);
  EXPECT_LT(r.glyphs.front().min.x, 0);
  EXPECT_GT(r.glyphs.back().max.x, 600);
}

using TextWidget = test::UiFixture;

TEST_F(TextWidget, GlyphsFollowTheCanvasScaleAndRelayoutOnChange) {
  SceneObject& o = Element(*canvas, "Label", {0, 0}, {400, 60}, {10, 10});
  Text& t = o.AddComponent<Text>();
  t.text = "37 %";
  // Each drawn glyph is a quad of two triangles, 6 vertices: "37 %" has three, so 18.
  EXPECT_EQ(ui.BuildDrawList().VertexCount(), 3u * 6u) << "the space draws nothing";
  const float w1080 = t.Layout().width;
  ui.SetScreenSize(1280, 720);
  ui.BuildDrawList();
  // The screen is now 2/3 of the reference size, but the width is in reference units and so stays
  // nearly equal; the 8 % leaves room for small differences between sizes.
  EXPECT_NEAR(t.Layout().width, w1080, w1080 * 0.08f) << "same size in reference units at another resolution";
  t.text = "100 %";
  // Setting the text is enough: the next draw list has the four glyphs of "100 %", 24 vertices.
  EXPECT_EQ(ui.BuildDrawList().VertexCount(), 4u * 6u);
}

}  // namespace
}  // namespace rubble
