// The level's OK button (shown three seconds in) covers no control of the city screen at any
// screen shape: not the attack bar, not the type choices over it, not the vehicles' controls.
#include "frontend_fixture.h"

#include "game/core/attack_type.h"
#include "game/core/player_store.h"
#include "platform/ui/button.h"

namespace rubble {
namespace {

using test::FrontEndTest;

struct ScreenSize {
  int w, h;
};
constexpr ScreenSize kSizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {720, 1280}};

class OkButtonPlace : public FrontEndTest {};

TEST_F(OkButtonPlace, CoversNoControlAtAnyShapeWithAnyAttackChosen) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  Install(config);
  PlayerStore::SetCurrentLevelNumber(1);
  engine.Scenes().Load("ToonEnv");
  engine.RunSeconds(4, kDt);
  ASSERT_TRUE(Shown("Canvas/OkButton"));
  UiSystem& ui = UiSystem::Ensure();
  const SceneObject& ok = *engine.FindByPath("Canvas/OkButton");
  // The vehicles' controls are shown while one is driven; show them all at once.
  for (const char* path : {"TankCanvas/TankControls", "TankCanvas/TankExit", "TankCanvas/CrossButton"})
    if (SceneObject* o = engine.FindByPath(path)) o->SetActive(true);
  const int attacks = static_cast<int>(engine.FindFirst<AttackType>()->attackTypes.size());
  ASSERT_GT(attacks, 5);
  int checked = 0;
  for (const ScreenSize s : kSizes) {
    ui.SetScreenSize(s.w, s.h);
    for (int a = 0; a < attacks; ++a) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " attack " + std::to_string(a));
      // The type choices of an attack show over its slot while it is chosen.
      for (int other = 0; other < attacks; ++other)
        if (SceneObject* c = engine.FindFirst<AttackType>()->attackTypes[static_cast<std::size_t>(other)].Get())
          c->SetActive(other == a);
      ui.Layout();
      const UiRect okRect = ui.ScreenRect(ok);
      ASSERT_GT(okRect.w, 0);
      EXPECT_GE(okRect.x, 0);
      EXPECT_LE(okRect.x + okRect.w, static_cast<float>(s.w));
      for (const UiNode& n : ui.Layout()) {
        const Button* b = n.object->GetComponent<Button>();
        if (!b || !b->IsActiveAndEnabled() || n.object == &ok) continue;
        const UiRect r = ui.ScreenRect(*n.object);
        const UiRect both = UiRect::Intersect(okRect, r);
        ++checked;
        EXPECT_FALSE(both.w > 0 && both.h > 0) << n.object->Path();
      }
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace rubble
