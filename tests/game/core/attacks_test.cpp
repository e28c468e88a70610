/*
 * Checks how the player picks an attack and buys a locked one, on a HUD built without loading a
 * scene. Selection lives in a static index that switches launchers and their controls on and off
 * together. A purchase takes two calls, AttackSelected to choose a lock and open the pop-up, then
 * AttackPurchaseClicked to pay. Coins and unlocks go through the settings store of the fixture,
 * which outlives a HUD, so a test can tear one down and build another to see what was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/game_fixture.h"
#include "game/core/attack_info.h"
#include "game/core/lock_attacks.h"
#include "game/core/player_store.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

class Attacks : public test::GameTest {
 protected:
  GameplayHud Hud() {
    HudOptions o;
    // No countdown, so the HUD is ready after the single tick below.
    o.countdownSeconds = 0;
    // Prices by lock index; the tests set balances against them, such as 800 for index 2 and 500
    // for index 1.
    o.attackPrices = {300, 500, 800, 1200, 1500, 2000, 2500};
    GameplayHud hud = BuildGameplayHud(engine, o);
    engine.Tick();
    return hud;
  }
  static std::vector<bool> Shown(const std::vector<Handle<SceneObject>>& objects) {
    std::vector<bool> out;
    for (const auto& o : objects) out.push_back(o->ActiveSelf());
    return out;
  }
};

// A new choice replaces the old one, and choosing the current one again clears it to -1 with every
// launcher and control hidden.
TEST_F(Attacks, SelectingTwoFiveFiveLeavesNothingSelected) {
  GameplayHud hud = Hud();
  AttackType& a = *hud.attackType;
  a.SelectAttackType(2);
  EXPECT_EQ(AttackType::selectedAttackType, 2);
  EXPECT_TRUE(hud.launchers[2]->ActiveSelf());
  EXPECT_TRUE(hud.attackControls[2]->ActiveSelf());
  a.SelectAttackType(5);
  EXPECT_EQ(AttackType::selectedAttackType, 5);
  EXPECT_FALSE(hud.launchers[2]->ActiveSelf());
  EXPECT_TRUE(hud.launchers[5]->ActiveSelf());
  a.SelectAttackType(5);
  EXPECT_EQ(AttackType::selectedAttackType, -1);
  for (bool shown : Shown(hud.launchers)) EXPECT_FALSE(shown);
  for (bool shown : Shown(hud.attackControls)) EXPECT_FALSE(shown);
}

TEST_F(Attacks, SelectorStartsWithNothingSelected) {
  // Set after the fixture's own reset, so only the start of the HUD can bring it back to -1.
  AttackType::selectedAttackType = 4;  // left over from the previous scene
  Hud();
  EXPECT_EQ(AttackType::selectedAttackType, -1);
}

TEST_F(Attacks, FreshInstallShowsEveryLockAndABoughtAttackStaysOpen) {
  {
    GameplayHud hud = Hud();
    EXPECT_EQ(Shown(hud.lockButtons), std::vector<bool>(7, true));
    store.SetInt("Coins", 1200);
    hud.lockAttacks->AttackSelected(3);
    hud.lockAttacks->AttackPurchaseClicked();
    EXPECT_FALSE(hud.lockButtons[3]->ActiveSelf());
    // Both roots go at once, so nothing of the first HUD remains and the open lock can only come
    // from the store.
    engine.DestroyImmediate(hud.session.Get());
    engine.DestroyImmediate(hud.canvas.Get());
  }
  GameplayHud again = Hud();  // the scene started anew
  std::vector<bool> expected(7, true);
  expected[3] = false;
  EXPECT_EQ(Shown(again.lockButtons), expected);
}

TEST_F(Attacks, PopUpAsksInChineseWithTheFullWidthQuestionMark) {
  GameplayHud hud = Hud();
  // Set after the HUD was built: the language is read when the pop-up opens.
  store.SetString("Language", "zh");
  hud.lockAttacks->AttackSelected(0);
  EXPECT_EQ(hud.purchaseText->text, "购买这个武器花费 300 金币？");
  // The same text as UTF-8 bytes, so the check holds whatever encoding the compiler assumes for
  // the source. The last three bytes are the full-width question mark.
  EXPECT_EQ(hud.purchaseText->text, "\xE8\xB4\xAD\xE4\xB9\xB0\xE8\xBF\x99\xE4\xB8\xAA\xE6\xAD\xA6\xE5\x99\xA8\xE8\x8A\xB1\xE8\xB4\xB9 300 "
                                    "\xE9\x87\x91\xE5\xB8\x81\xEF\xBC\x9F");
  EXPECT_TRUE(hud.purchasePopUp->ActiveSelf());
  EXPECT_EQ(hud.lockAttacks->selectedAttack, 0);
}

TEST_F(Attacks, ExactBalanceBuysAndLeavesNothing) {
  store.SetInt("Coins", 800);
  GameplayHud hud = Hud();
  hud.lockAttacks->AttackSelected(2);
  hud.lockAttacks->AttackPurchaseClicked();
  EXPECT_EQ(PlayerStore::GetCoins(), 0);
  EXPECT_EQ(PlayerStore::GetAttackStatus(2), 1);
  EXPECT_TRUE(hud.congratsPopUp->ActiveSelf());
  EXPECT_EQ(hud.lockAttacks->selectedAttack, 2) << "kept after the purchase";
  hud.lockAttacks->Ok();
  EXPECT_FALSE(hud.purchasePopUp->ActiveSelf());
  EXPECT_FALSE(hud.congratsPopUp->ActiveSelf());
}

TEST_F(Attacks, TooFewCoinsShowsTheMessageAndChargesNothing) {
  // One coin short of the price of 500.
  store.SetInt("Coins", 499);
  GameplayHud hud = Hud();
  hud.lockAttacks->AttackSelected(1);
  hud.lockAttacks->AttackPurchaseClicked();
  EXPECT_TRUE(hud.notEnoughCoins->ActiveSelf());
  EXPECT_TRUE(hud.purchasePopUp->ActiveSelf()) << "the pop-up stays open";
  EXPECT_TRUE(hud.lockButtons[1]->ActiveSelf());
  EXPECT_EQ(PlayerStore::GetCoins(), 499);
  EXPECT_EQ(PlayerStore::GetAttackStatus(1), 0);
  // A purchase would have logged an unlock event as a second entry.
  EXPECT_TRUE(AnalyticsSdk::DesignIds().size() == 1) << "only the level start";
}

// With no lock chosen, the buy button plays its sound but must neither charge nor open a message.
TEST_F(Attacks, BuyWithNothingChosenOnlyClicks) {
  store.SetInt("Coins", 5000);
  GameplayHud hud = Hud();
  hud.lockAttacks->AttackPurchaseClicked();
  EXPECT_TRUE(hud.sound->normalBtnSound->IsPlaying());
  EXPECT_EQ(PlayerStore::GetCoins(), 5000);
  EXPECT_FALSE(hud.congratsPopUp->ActiveSelf());
  EXPECT_FALSE(hud.notEnoughCoins->ActiveSelf());
  hud.lockAttacks->CancelPurchase();
  EXPECT_FALSE(hud.purchasePopUp->ActiveSelf());
}

TEST_F(Attacks, UnlockEventsFollowTheIndexTable) {
  // The last index has no event of its own: the purchase still goes through, but nothing is
  // logged.
  const std::vector<std::string> expected{"GamePlay:Missile_Unlocked:1",   "GamePlay:Missile_Unlocked:2",
                                          "GamePlay:Meteoroids_Unlocked:1", "GamePlay:SpaceShip_Unlocked:1",
                                          "GamePlay:Helicopter_Unlocked:1", "GamePlay:Lighning_Unlocked:1",
                                          "GamePlay:Tank_Unlocked:1",       ""};
  HudOptions o;
  o.countdownSeconds = 0;
  o.attackNames = std::vector<std::string>(9, "A");
  o.lockCovers = {1, 2, 3, 4, 5, 6, 7, 8};
  o.attackPrices = std::vector<int>(8, 10);
  GameplayHud hud = BuildGameplayHud(engine, o);
  engine.Tick();
  // Eight purchases at 10 coins need only 80, so none can fail for lack of money.
  store.SetInt("Coins", 1000);
  for (int i = 0; i < 8; ++i) {
    // Cleared in each round, so the list holds just the events of this one purchase.
    AnalyticsSdk::ClearEvents();
    hud.lockAttacks->AttackSelected(i);
    hud.lockAttacks->AttackPurchaseClicked();
    EXPECT_EQ(PlayerStore::GetAttackStatus(i), 1) << i;
    const std::vector<std::string> ids = AnalyticsSdk::DesignIds();
    if (expected[static_cast<std::size_t>(i)].empty()) {
      EXPECT_TRUE(ids.empty()) << i;
    } else {
      EXPECT_EQ(ids, std::vector<std::string>{expected[static_cast<std::size_t>(i)]}) << i;
    }
  }
}

TEST(AttackInfoRecord, ConstructorTakesHitPointRadiusDamage) {
  // Radius and damage have different values, so swapped arguments would be noticed.
  const AttackInfo info({1, 2, 3}, 4.5f, 60);
  EXPECT_EQ(info.hitPoint, (Vec3{1, 2, 3}));
  EXPECT_EQ(info.damageRadius, 4.5f);
  EXPECT_EQ(info.damage, 60.0f);
  const AttackInfo blank;
  EXPECT_EQ(blank.damage, 0.0f);
}

}  // namespace
}  // namespace rubble
