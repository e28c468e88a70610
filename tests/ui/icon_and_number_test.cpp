// Icons by name, grouped numbers, the display face, and the rounded panel style as the
// software sink draws it.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/font_library.h"
#include "platform/ui/icon.h"
#include "platform/ui/icon_names.h"
#include "platform/ui/number_text.h"
#include "platform/ui/software_sink.h"
#include "platform/ui/texture_store.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

// Goes the whole way from a name to a drawable glyph: Icon gives the code point, Glyph rasterises
// it from the icon face.
TEST(IconNames, KnownNamesResolveUnknownOnesAreReportedOnce) {
  UiTextureStore store;
  FontLibrary fonts(store);
  struct Case {
    const char* name;
    char32_t code;
  };
  // Code points as the icon font's own style sheet lists them.
  const Case known[] = {{"pause", 0xF3E4}, {"play", 0xF40A}, {"settings", 0xF493}, {"volume-high", 0xF57E},
                        {"volume-off", 0xF581}, {"lock", 0xF33E}, {"gift", 0xF2A1}, {"close", 0xF156}};
  for (const Case& c : known) {
    EXPECT_EQ(fonts.Icon(c.name), c.code) << c.name;
    const GlyphInfo& g = fonts.Glyph(c.code, 48, FontFace::Icon);
    EXPECT_GE(g.face, 0) << c.name << " is drawn from the icon font, not as a box";
    EXPECT_GT(g.width, 10) << c.name;
  }
  // Capturing begins after the known names, so the count covers only the two lookups below. Zero
  // is the answer for "no such icon".
  LogCapture log;
  EXPECT_EQ(fonts.Icon("no-such-icon"), 0u);
  EXPECT_EQ(fonts.Icon("no-such-icon"), 0u);
  EXPECT_TRUE(log.Contains("Icon \"no-such-icon\" is not in the icon font's name list; it is not drawn", LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "reported once";
}

TEST(IconNames, StyleSheetRulesAreReadAndOthersSkipped) {
  IconNames names;
  // Only "pause" and "account-box-outline" pair a :before rule with a hex code, the second one
  // spread over lines. The others have no icon selector, no content, or a backslash with no hex
  // digits after it.
  names.Parse(".mdi{font:24px}.mdi-pause:before{content:\"\\F3E4\"}\n.mdi-spin:before{-webkit-animation:x}"
              ".mdi-18px.mdi-set{font-size:18px}.mdi-account-box-outline:before {\n  content: \"\\F007\";\n}"
              ".mdi-broken:before{content:\"\\\"}");
  EXPECT_EQ(names.Size(), 2u);
  EXPECT_EQ(names.Find("pause"), 0xF3E4u);
  EXPECT_EQ(names.Find("account-box-outline"), 0xF007u);
  EXPECT_EQ(names.Find("spin"), 0u) << "a rule without a code point";
  EXPECT_EQ(names.Find("broken"), 0u);
}

TEST(IconNames, MissingListIsReportedAndIconsDrawNothing) {
  // The capture must exist before the library, because the unreadable list is reported while the
  // library is constructed.
  LogCapture log;
  UiTextureStore store;
  FontSettings s;
  s.iconNames = "/no/such/icons.css";
  FontLibrary fonts(store, s);
  EXPECT_TRUE(log.Contains("Icon name list \"/no/such/icons.css\" could not be read; icons are not drawn", LogLevel::Warning));
  EXPECT_EQ(fonts.Icon("pause"), 0u);
}

TEST(GroupedNumber, ThousandsAreGroupedWithCommas) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  // The negative rows check that the sign is not counted as a digit: -999 gets no comma. INT64_MIN
  // has no positive counterpart in 64 bits, so simply negating the value would overflow.
  const Case cases[] = {{0, "0"},           {7, "7"},          {999, "999"},       {1000, "1,000"},
                        {12500, "12,500"},  {100000, "100,000"}, {1234567, "1,234,567"}, {-1000, "-1,000"},
                        {-999, "-999"},     {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const Case& c : cases) EXPECT_EQ(GroupedNumber(c.value), c.text) << c.value;
}

TEST(DisplayFace, TitlesUseTheDisplayFaceAndFallBackForWhatItLacks) {
  UiTextureStore store;
  FontLibrary fonts(store);
  // The comparison of faces below means nothing unless a separate display face was loaded, so the
  // test stops here without one.
  ASSERT_TRUE(fonts.HasOwnFace(FontFace::Display));
  const GlyphInfo& display = fonts.Glyph(U'A', 40, FontFace::Display);
  const GlyphInfo& body = fonts.Glyph(U'A', 40, FontFace::Body);
  EXPECT_NE(display.face, body.face);
  EXPECT_EQ(fonts.Glyph(U'购', 40, FontFace::Display).face, 1) << "CJK through the body chain's fallback";

  FontSettings s;
  // An unreadable display font is no error for the caller: HasOwnFace turns false and the same
  // Glyph call is served by face 0.
  s.display = "/no/such/display.ttf";
  FontLibrary plain(store, s);
  EXPECT_FALSE(plain.HasOwnFace(FontFace::Display));
  EXPECT_EQ(plain.Glyph(U'A', 40, FontFace::Display).face, 0) << "titles fall back to the body face";
}

using PanelStyleDrawing = test::UiFixture;

TEST_F(PanelStyleDrawing, RoundedCornersShadowAndPressedDepthKeepTheLayout) {
  ui.SetScreenSize(1280, 720);
  // The sink starts out white and matches the screen size, so screen positions are pixel positions
  // and any darker pixel was drawn.
  SoftwareSink sink(1280, 720, Color(1, 1, 1));
  ui.SetSink(&sink);
  // 1920x1080 reference at 2/3: a 600x300 box centred on the screen is 400x200 pixels.
  Image& box = Box(*canvas, "Card", {0.5f, 0.5f}, {600, 300}, {}, Color(0.2f, 0.4f, 0.8f));
  box.style.cornerRadius = 60;  // 40 px
  box.style.shadowSize = 30;
  box.style.depth = 12;         // 8 px
  box.style.gradient = 0.2f;
  box.Object().AddComponent<Button>();
  Frame();
  const UiRect before = ui.ScreenRect(box.Object());
  EXPECT_NEAR(before.w, 400, 0.5f);
  EXPECT_NEAR(before.h, 200, 0.5f);
  // Top left corner of the centred box: (1280 - 400) / 2 = 440 and (720 - 200) / 2 = 260.
  const int left = 440, top = 260;
  // This point is 38 px from the corner arc's centre on both axes, about 54 px away, which is
  // outside the 40 px radius.
  EXPECT_GT(sink.Pixel(left + 2, top + 2).r, 0.6f) << "the corner is cut away (only shadow there)";
  EXPECT_LT(sink.Pixel(left + 200, top + 100).r, 0.35f) << "the face's middle";
  EXPECT_GT(sink.Pixel(left + 200, top + 5).b, sink.Pixel(left + 200, top + 190).b) << "lighter at the top";
  // The face ends at top + 200 and the lip is 8 px deep, so row 204 is in the middle of the lip.
  // Row 218 is already 10 px below it, where only the shadow can darken the white.
  const Color lip = sink.Pixel(left + 200, top + 204);
  EXPECT_LT(lip.b, 0.6f) << "the lip under the face";
  EXPECT_LT(sink.Pixel(left + 200, top + 218).r, 0.99f) << "the soft shadow below";

  box.statePressed = true;  // what the button sets while held
  Frame();
  const UiRect after = ui.ScreenRect(box.Object());
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y) << "the layout is the same; only the face is drawn lower";
  // The same pixel as before: pressed, the lighter face covers it where the darker lip was.
  EXPECT_GT(sink.Pixel(left + 200, top + 204).b, lip.b + 0.1f) << "the face sank onto its lip";
}

}  // namespace
}  // namespace rubble
