// Coins a player earns show where they were earned: the demo taps a building, the missile flies
// and strikes, the building pays, and a "+N" rises over the city while the counter ends at the
// stored balance.
#include <gtest/gtest.h>

#include <string>

#include "e2e_fixture.h"
#include "game/game.h"
#include "game/core/coin_popups.h"
#include "game/core/player_store.h"
#include "game/scenes/city/city_builder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class CoinPopupRun : public test::E2eTest<> {
 protected:
  CoinPopupRun() : E2eTest({.seed = 5}) {
    RegisterGameTypes();
    RegisterCityScenes(engine.Scenes());
    SetCityDemo(true, "");
    UiSystem::Ensure().SetScreenSize(1280, 720);
  }
  ~CoinPopupRun() override { SetCityDemo(false); }
};

TEST_F(CoinPopupRun, AStrikeShowsPlusCoinsAtTheHitAndTheCounterEndsAtTheBalance) {
  ASSERT_TRUE(engine.Scenes().Load("RobotEnv"));
  engine.RunFrames(2, test::kE2eFrame);
  CoinPopups* popups = CoinPopups::instance.Get();
  ASSERT_NE(popups, nullptr);
  const int before = PlayerStore::GetCoins();
  // Play until the first coins are earned: the first label shows then.
  const SceneObject* label = nullptr;
  for (int frame = 0; frame < 60 * 60 && !label; ++frame) {
    engine.RunFrames(1, test::kE2eFrame);
    if (PlayerStore::GetCoins() > before) label = engine.FindByPath("Canvas/CoinPopups/Plus0");
  }
  ASSERT_NE(label, nullptr) << "coins were earned and a label made";
  EXPECT_TRUE(label->ActiveSelf());
  const std::string text = label->GetComponent<Text>()->text;
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text[0], '+');
  EXPECT_GT(std::stoi(text.substr(1)), 0);
  // Where the strike was: on the city, not parked at the layer's corner.
  const Vec2 at = label->GetComponent<RectTransform>()->AnchoredPosition();
  EXPECT_GT(at.x, 0);
  EXPECT_GT(at.y, 0);
  // The label rises while it shows (a live label is never handed to another hit).
  engine.RunSeconds(0.5, test::kE2eFrame);
  EXPECT_TRUE(label->ActiveSelf());
  EXPECT_LT(label->GetComponent<RectTransform>()->AnchoredPosition().y, at.y - 20) << "it rose";
  // The level played out: the counter shows the stored balance.
  engine.RunSeconds(90, test::kE2eFrame);
  const SceneObject* counter = engine.FindByPath("Canvas/Coins/CoinsText");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->GetComponent<Text>()->text, std::to_string(PlayerStore::GetCoins()));
  EXPECT_LE(engine.FindByPath("Canvas/CoinPopups")->Children().size(), CoinPopups::kMaxLabels + CoinPopups::kMaxCoins)
      << "a whole level of hits reuses the pooled labels and coins";
}

}  // namespace
}  // namespace rubble
