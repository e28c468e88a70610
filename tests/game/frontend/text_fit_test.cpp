// Every text of every scene fits its box, stays on screen and clear of the other texts at the
// four screen shapes a player meets (16:9, 4:3, 21:9 and portrait): each scene's screen as it
// opens, then each of its pop-ups in turn.
#include "frontend_fixture.h"

#include "platform/ui/modal.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using test::FrontEndTest;

struct ScreenSize {
  int w, h;
};
constexpr ScreenSize kSizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {720, 1280}};

class TextFit : public FrontEndTest {
 protected:
  // Texts drawn now that overflow their rectangle, as "path: text".
  std::vector<std::string> Overflowing() {
    UiSystem& ui = UiSystem::Ensure();
    ui.BuildDrawList();
    std::vector<std::string> bad;
    for (const UiNode& n : ui.Layout()) {
      const auto* t = dynamic_cast<const Text*>(n.graphic);
      if (!t || !t->IsActiveAndEnabled() || t->text.empty()) continue;
      ++checked;
      if (!t->Layout().fits) bad.push_back(n.object->Path() + ": \"" + t->text + "\"");
    }
    // Texts that a player can see side by side never run into each other (a pop-up's texts
    // may lie over the dimmed screen's).
    std::vector<std::pair<const UiNode*, UiRect>> live;
    for (const UiNode& n : ui.Layout()) {
      const auto* t = dynamic_cast<const Text*>(n.graphic);
      if (!t || !t->IsActiveAndEnabled() || t->Layout().glyphs.empty() || ui.UnderModal(*n.object)) continue;
      Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
      for (const LaidGlyph& g : t->Layout().glyphs) {
        for (const Vec2 c : {n.toScreen.Apply(g.min), n.toScreen.Apply(g.max)}) {
          lo = {std::fmin(lo.x, c.x), std::fmin(lo.y, c.y)};
          hi = {std::fmax(hi.x, c.x), std::fmax(hi.y, c.y)};
        }
      }
      UiRect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      const Vec2 screen = ui.ScreenSize();
      if (!n.hasClip && (lo.x < -1 || lo.y < -1 || hi.x > screen.x + 1 || hi.y > screen.y + 1))
        bad.push_back(n.object->Path() + " runs off the screen");
      if (n.hasClip) box = UiRect::Intersect(box, n.clip);  // scrolled content shows inside its view
      if (box.w <= 0 || box.h <= 0) continue;
      for (const auto& [other, otherBox] : live) {
        const UiRect both = UiRect::Intersect(box, otherBox);
        if (both.w > 1 && both.h > 1)
          bad.push_back(n.object->Path() + " runs into " + other->object->Path());
      }
      live.emplace_back(&n, box);
    }
    return bad;
  }
  int checked = 0;
};

TEST_F(TextFit, EveryTextOfEveryScreenAndPopUpFitsItsBoxAtEveryShape) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  Install(config);
  int scenes = 0;
  for (const std::string& scene : engine.Scenes().Names()) {
    if (scene == "Demo") continue;  // a developer's test bench, not a screen of the game
    engine.Scenes().Load(scene);
    engine.RunFrames(3, kDt);
    ASSERT_EQ(Scene(), scene);
    ++scenes;
    for (const ScreenSize s : kSizes) {
      SCOPED_TRACE(scene + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
      UiSystem::Ensure().SetScreenSize(s.w, s.h);
      EXPECT_EQ(Overflowing(), std::vector<std::string>{});
      // Each pop-up of the scene on its own.
      std::vector<Modal*> popUps = engine.FindAll<Modal>(Inactive::Include);
      for (Modal* m : popUps) {
        SceneObject& o = m->Object();
        const bool was = o.ActiveSelf();
        o.SetActive(true);
        engine.RunFrames(1, kDt);  // the pop-up fills itself in as it opens
        SCOPED_TRACE(o.Path());
        EXPECT_EQ(Overflowing(), std::vector<std::string>{});
        o.SetActive(was);
        // A loading screen's ad stays with it.
        if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) ads->HideCustomBanner();
      }
    }
    UiSystem::Ensure().SetScreenSize(1280, 720);
  }
  EXPECT_GE(scenes, 5);
  EXPECT_GT(checked, 500) << "the texts were drawn";
}

}  // namespace
}  // namespace rubble
