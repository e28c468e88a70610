// The gameplay screen as the player meets it: what a tap at a button reaches, and a picture.
#include <gtest/gtest.h>

#include "game/core/game_fixture.h"
#include "game/core/lock_attacks.h"
#include "game/core/spawn_buildings.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/ui/button.h"
#include "platform/ui/software_sink.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class Hud : public test::GameTest {
 protected:
  // The base fixture is constructed first, so the engine already exists when the UI system is
  // asked for.
  Hud() : ui(UiSystem::Ensure()) {}
  GameplayHud Build() {
    HudOptions o;
    o.countdownSeconds = 75.4f;
    o.attackPrices = {300, 500, 800, 1200, 1500, 2000, 2500};
    GameplayHud hud = BuildGameplayHud(engine, o);
    engine.Tick();
    return hud;
  }
  // Lays out first, because the raycast works on screen rectangles and objects may have been shown
  // or hidden since the last tick. The result is whatever lies on top at the centre of the object,
  // which need not be the object itself.
  SceneObject* HitAtCentreOf(const SceneObject& o) {
    ui.Layout();
    return ui.Raycast(ui.ScreenRect(o).Center());
  }
  UiSystem& ui;
};

TEST_F(Hud, LocksCoverTheirAttackButtonsUntilBought) {
  // Stored before the HUD is built so that lock 4 is already open at start. That lock lies over
  // attack 5.
  store.SetInt("AttackStatus4", 1);
  GameplayHud hud = Build();
  // Attack 0 has no lock; lock n lies over attack n + 1.
  EXPECT_EQ(HitAtCentreOf(*hud.attackButtons[0]), hud.attackButtons[0].Get());
  for (std::size_t n = 0; n < hud.lockButtons.size(); ++n) {
    SceneObject& button = *hud.attackButtons[n + 1];
    SceneObject* hit = HitAtCentreOf(button);
    if (n == 4) {
      EXPECT_EQ(hit, &button) << "bought: the select button takes the tap";
    } else {
      EXPECT_EQ(hit, hud.lockButtons[n].Get()) << n;
    }
  }
}

TEST_F(Hud, TappingALockOpensItsPurchasePrompt) {
  GameplayHud hud = Build();
  SceneObject* hit = HitAtCentreOf(*hud.attackButtons[3]);
  ASSERT_NE(hit, nullptr);
  ASSERT_TRUE(hit->GetComponent<Button>()->Press());
  EXPECT_EQ(hud.lockAttacks->selectedAttack, 2);
  EXPECT_EQ(hud.purchaseText->text, "Buy this weapon for 800 coins?");
  EXPECT_EQ(HitAtCentreOf(*hud.purchasePopUp->FindChild("CancelButton")), hud.purchasePopUp->FindChild("CancelButton"))
      << "the pop-up lies over everything";
}

TEST_F(Hud, ScreenshotShowsBarClockCoinsAttackBarAndPrompt) {
  ui.SetScreenSize(1280, 720);
  SoftwareSink sink(1280, 720, Color(0.35f, 0.45f, 0.55f));
  ui.SetSink(&sink);
  store.SetInt("Coins", 1234);
  GameplayHud hud = Build();
  hud.spawnBuildings->totallBuildings = 8;
  hud.spawnBuildings->demolishedBuildings = 2;
  hud.spawnBuildings->BuildingDemolished();
  engine.Tick();
  // The bar (700 of the top bar's 900 reference units, centred, 110 units down under the
  // banner's strip, at scale 2/3) is filled to 3/8.
  const float s = 2.0f / 3.0f, barLeft = 640 - 450 * s, barWidth = 700 * s, barY = (110 + 45) * s;
  const int filledX = static_cast<int>(barLeft + barWidth * 0.30f), emptyX = static_cast<int>(barLeft + barWidth * 0.45f);
  const Color filled = sink.Pixel(filledX, static_cast<int>(barY));
  const Color empty = sink.Pixel(emptyX, static_cast<int>(barY));
  EXPECT_GT(filled.r, 0.8f);
  EXPECT_LT(empty.r, 0.3f);
  // With the purchase prompt up the HUD shows through dimmed.
  hud.lockAttacks->AttackSelected(0);
  engine.Tick();
  EXPECT_TRUE(sink.SavePng("gameplay_hud.png"));
  const Color dimmed = sink.Pixel(filledX, static_cast<int>(barY));
  EXPECT_NEAR(dimmed.r, filled.r * 0.4f, 0.05f);
  EXPECT_EQ(hud.percText->text, "37 %");
  EXPECT_EQ(hud.coinsText->text, "1234");
}

}  // namespace
}  // namespace rubble
