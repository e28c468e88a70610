// Every text and icon the game creates, in every scene and each of its pop-ups, draws real
// glyphs: each code point of a text is in its face's chain (display face, body face or the CJK
// fallback), and each icon's name is in the icon font's list with a glyph in the icon font. A
// character none has would show as a box.
#include <set>

#include "frontend_fixture.h"
#include "game/frontend/ui_kit.h"
#include "platform/ui/font_library.h"
#include "platform/ui/icon.h"
#include "platform/ui/modal.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace rubble {
namespace {

using test::FrontEndTest;

class GlyphCoverage : public FrontEndTest {
 protected:
  // What every text and icon of the scene (shown or not) lacks, as "path: what".
  void Collect(std::set<std::string>& missing) {
    FontLibrary& fonts = UiSystem::Ensure().Fonts();
    for (const Text* t : engine.FindAll<Text>(Inactive::Include)) {
      ++texts;
      for (char32_t c : DecodeUtf8(t->text)) {
        if (c == U'\n' || c == U'\t') continue;
        if (!fonts.HasCharacter(c, t->face))
          missing.insert(t->Object().Path() + ": U+" + std::to_string(static_cast<unsigned>(c)) + " in \"" + t->text + "\"");
      }
    }
    for (const Icon* i : engine.FindAll<Icon>(Inactive::Include)) {
      ++icons;
      const char32_t code = fonts.Icon(i->name);
      if (code == 0 || !fonts.HasCharacter(code, FontFace::Icon)) missing.insert(i->Object().Path() + ": icon \"" + i->name + "\"");
    }
  }
  int texts = 0, icons = 0;
};

TEST_F(GlyphCoverage, EveryTextAndIconOfEveryScreenAndPopUpHasItsGlyphs) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  Install(config);
  FontLibrary& fonts = UiSystem::Ensure().Fonts();
  ASSERT_TRUE(fonts.HasOwnFace(FontFace::Display)) << "the display face loaded";
  ASSERT_TRUE(fonts.HasOwnFace(FontFace::Icon)) << "the icon font loaded";
  std::set<std::string> missing;
  int scenes = 0;
  for (const std::string& scene : engine.Scenes().Names()) {
    engine.Scenes().Load(scene);
    engine.RunFrames(3, kDt);
    ASSERT_EQ(Scene(), scene);
    ++scenes;
    Collect(missing);
    // Pop-ups fill their texts in as they open.
    for (Modal* m : engine.FindAll<Modal>(Inactive::Include)) {
      SceneObject& o = m->Object();
      const bool was = o.ActiveSelf();
      o.SetActive(true);
      engine.RunFrames(1, kDt);
      Collect(missing);
      o.SetActive(was);
      if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) ads->HideCustomBanner();
    }
  }
  EXPECT_EQ(missing, std::set<std::string>{});
  EXPECT_GE(scenes, 5);
  EXPECT_GT(texts, 500);
  EXPECT_GT(icons, 20) << "the buttons carry icons";
}

TEST(KitIcons, EveryIconTheKitCanChooseIsInTheIconFont) {
  UiTextureStore store;
  FontLibrary fonts(store);
  ASSERT_GT(fonts.Icons().Size(), 1000u);
  const char* const buttons[] = {"PauseButton", "SettingsButton", "FreeCoinsButton", "DailyRewardButton", "LockButton",
                                 "BackButton", "PrevButton", "NextButton", "CloseButton", "HelpButton", "HomeButton",
                                 "RestartButton", "PlayButton", "ShopButton", "RateButton", "VideoButton", "TimerButton",
                                 "DayButton", "NightButton", "OkButton", "CancelButton", "MachinesButton", "SandboxButton"};
  for (const char* b : buttons) {
    const std::string icon = ui_kit::IconFor(b);
    EXPECT_FALSE(icon.empty()) << b;
    EXPECT_NE(fonts.Icon(icon), 0u) << b << " -> " << icon;
  }
  EXPECT_EQ(ui_kit::IconFor("Attack0"), "") << "attack buttons show their unit's picture instead";
}

}  // namespace
}  // namespace rubble
