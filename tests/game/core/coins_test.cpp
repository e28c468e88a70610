/*
 * Checks the coin counter: the stored balance changes at once, while the label counts towards it
 * over about a second. Counter() builds a ManageCoins with its label and icon animator and ticks
 * once to start it; Watch() then runs frames and collects the numbers shown. Expected balances are
 * read through PlayerStore, separately from the label, because the two differ while a count runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/game_fixture.h"
#include "game/core/player_store.h"
#include "platform/ui/animator.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

class Coins : public test::GameTest {
 protected:
  ManageCoins& Counter(bool withLabel = true) {
    SceneObject& o = engine.CreateObject("Coins");
    Text* label = withLabel ? &engine.CreateObject("CoinsText").AddComponent<Text>() : nullptr;
    anim = &engine.CreateObject("CoinIcon").AddComponent<Animator>();
    // Off from the start, so an enabled animator later can only come from a running count.
    anim->SetEnabled(false);
    ManageCoins& m = o.AddConfigured<ManageCoins>([&](ManageCoins& c) {
      c.coinsText = label;
      c.coinAnim = anim;
    });
    text = label;
    engine.Tick();
    return m;
  }
  /// Label values seen frame by frame while a count runs.
  std::vector<int> Watch(double seconds) {
    // Needs a label: after Counter(false) the text pointer is null. A run of 1.1 seconds gives
    // about 66 values.
    std::vector<int> seen;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      engine.Tick();
      seen.push_back(std::stoi(text->text));
    }
    return seen;
  }
  Text* text = nullptr;
  Animator* anim = nullptr;
};

TEST_F(Coins, LabelShowsTheStoredBalanceAtStart) {
  store.SetInt("Coins", 4321);
  Counter();
  EXPECT_EQ(text->text, "4321");
  EXPECT_EQ(ManageCoins::instance->coinsText.Get(), text);
}

TEST_F(Coins, PurchaseNeedsTheWholePrice) {
  struct Case {
    int balance, price;
    bool bought;
    int after;
  };
  // One coin short, the exact price, a surplus, and a free item on an empty balance.
  for (const Case c : {Case{299, 300, false, 299}, Case{300, 300, true, 0}, Case{1000, 300, true, 700}, Case{0, 0, true, 0}}) {
    store.SetInt("Coins", c.balance);
    ManageCoins& m = Counter();
    EXPECT_EQ(m.Purchase(c.price), c.bought) << c.balance << " for " << c.price;
    EXPECT_EQ(PlayerStore::GetCoins(), c.after) << c.balance << " for " << c.price;
    // Longer than the one-second count, so the label has settled.
    engine.RunSeconds(1.2);
    EXPECT_EQ(text->text, std::to_string(c.after));
    engine.DestroyImmediate(&m.Object());
  }
}

TEST_F(Coins, AddcoinsStoresAtOnceAndCountsUpOverOneSecond) {
  store.SetInt("Coins", 1000);
  ManageCoins& m = Counter();
  m.Addcoins(500);
  EXPECT_EQ(PlayerStore::GetCoins(), 1500) << "stored before the count finishes";
  EXPECT_TRUE(anim->Enabled());
  const std::vector<int> seen = Watch(1.1);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GE(seen.front(), 1000);
  // The middle sample falls at about 0.55 seconds, well inside the count.
  EXPECT_LT(seen[seen.size() / 2], 1500) << "still counting half way";
  EXPECT_GT(seen[seen.size() / 2], 1000);
  EXPECT_EQ(text->text, "1500");
  EXPECT_FALSE(anim->Enabled());
}

TEST_F(Coins, CountEndsOnTheStoredBalanceNotItsOwnTarget) {
  ManageCoins& m = Counter();
  m.Addcoins(500);
  engine.RunSeconds(0.5);
  m.Addcoins(200);  // overlapping counts
  // The counts alone would lead to 500 or 700, so 9999 proves that the label ends on the stored
  // balance.
  PlayerStore::SetCoins(9999);  // and a direct write, as the win reward does
  engine.RunSeconds(1.2);
  EXPECT_EQ(text->text, "9999");
}

TEST_F(Coins, LongerDurationStopsShortThenJumps) {
  ManageCoins& m = Counter();
  // Counting still lasts one second, so it covers about half of the 1000 before the label jumps.
  m.duration = 2.0f;
  m.Addcoins(1000);
  const std::vector<int> seen = Watch(1.1);
  // Half the way in the one second of counting, then straight to the balance.
  const auto jump = std::find(seen.begin(), seen.end(), 1000);
  ASSERT_NE(jump, seen.end());
  // Guards the jump - 1 below, which needs a value before the jump.
  ASSERT_NE(jump, seen.begin());
  EXPECT_GE(*(jump - 1), 470);
  EXPECT_LE(*(jump - 1), 510);
  EXPECT_EQ(seen.back(), 1000);
}

TEST_F(Coins, NoLabelStillChangesTheBalance) {
  ManageCoins& m = Counter(false);
  m.Addcoins(50);
  engine.RunSeconds(1.2);
  EXPECT_TRUE(m.Purchase(30));
  EXPECT_EQ(PlayerStore::GetCoins(), 20);
}

}  // namespace
}  // namespace rubble
