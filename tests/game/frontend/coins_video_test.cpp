// Coins for a rewarded video, from the menu's and the gameplay screen's coin counters: watched,
// closed early, offline; the gameplay offer is apart from the double-reward panels.
#include "frontend_fixture.h"

#include "game/core/player_store.h"
#include "platform/input/device.h"
#include "platform/services/full_screen_ad_screen.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Plays the coin offer through its buttons against a simulated ad viewer and checks the balance,
// the panels and the analytics event. Boot sets how the viewer behaves, runs the first scene for
// seven seconds and then loads the scene under test. The rewarded video lasts two seconds, or half
// a second when closed early, so the tests run longer than that before they look.
class CoinsVideoTest : public FrontEndTest {
 protected:
  void Boot(ViewerAction viewer, const std::string& scene) {
    ServicesConfig config;
    config.ads.consent.initialStatus = ConsentStatus::Obtained;
    config.ads.rewarded.viewer = viewer;
    config.ads.rewarded.duration = 2;
    config.ads.rewarded.closeEarlyAfter = 0.5;
    Install(config);
    AnalyticsSdk::Initialize();
    engine.Scenes().Load(0);
    engine.RunSeconds(7, kDt);
    engine.Scenes().Load(scene);
    engine.RunFrames(3, kDt);
    // Drops the events of the start-up, so Sent searches only what follows.
    AnalyticsSdk::ClearEvents();
  }
  bool Sent(const std::string& id) {
    for (const auto& d : AnalyticsSdk::DesignIds())
      if (d == id) return true;
    return false;
  }
};

TEST_F(CoinsVideoTest, AWatchedVideoPaysTwoThousand) {
  for (const char* scene : {"MainMenu", "GameplayTest"}) {
    SCOPED_TRACE(scene);
    // The first pass installs the game; the second finds a scene loaded and just changes it, as
    // the engine must not be set up twice.
    if (engine.Scenes().SceneCount() == 0) Boot(ViewerAction::WatchToEnd, scene);
    else {
      engine.Scenes().Load(scene);
      engine.RunFrames(3, kDt);
    }
    // The balance carries over from the menu pass to the gameplay pass, so the payment is measured
    // as a difference.
    const int before = PlayerStore::GetCoins();
    Press("Canvas/FreeCoinsButton");
    ASSERT_TRUE(Shown("Canvas/CoinsOffer"));
    Press("Canvas/CoinsOffer/Card/YesButton");
    engine.RunSeconds(3.5, kDt);
    EXPECT_EQ(PlayerStore::GetCoins(), before + 2000);
    EXPECT_FALSE(Shown("Canvas/CoinsOffer"));
    EXPECT_TRUE(Sent("GamePlay:RewardedCoins_Given:1"));
    if (std::string(scene) == "GameplayTest") {
      EXPECT_FALSE(Shown("Canvas/WatchAd")) << "not the double-reward panel";
    }
  }
}

TEST_F(CoinsVideoTest, AVideoClosedEarlyPaysNothing) {
  Boot(ViewerAction::CloseEarly, "MainMenu");
  Press("Canvas/FreeCoinsButton");
  Press("Canvas/CoinsOffer/Card/YesButton");
  // Three seconds exceed even the full video, so a balance of zero cannot mean that the reward is
  // still on its way.
  engine.RunSeconds(3, kDt);
  EXPECT_EQ(PlayerStore::GetCoins(), 0);
  EXPECT_TRUE(Shown("Canvas/CoinsOffer")) << "the offer stays; its no button closes it";
  Press("Canvas/CoinsOffer/Card/NoButton");
  EXPECT_FALSE(Shown("Canvas/CoinsOffer"));
}

TEST_F(CoinsVideoTest, OfflineTheFacadeIsNotAsked) {
  Boot(ViewerAction::WatchToEnd, "MainMenu");
  // The connection drops after the start, so the offer itself still opens and the check comes with
  // the yes button.
  Device::SetReachable(false);
  Press("Canvas/FreeCoinsButton");
  Press("Canvas/CoinsOffer/Card/YesButton");
  engine.RunFrames(2, kDt);
  EXPECT_TRUE(Shown("Canvas/CoinsNoInternet"));
  EXPECT_FALSE(FullScreenAdScreen::IsShowing());
  EXPECT_EQ(PlayerStore::GetCoins(), 0);
  Press("Canvas/CoinsNoInternet/Card/OkButton");
  EXPECT_FALSE(Shown("Canvas/CoinsNoInternet"));
  // The OK button of the notice closes the offer behind it as well.
  EXPECT_FALSE(Shown("Canvas/CoinsOffer"));
}

}  // namespace
}  // namespace rubble
