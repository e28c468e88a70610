// What a player reaches for in a city, played through the automation protocol: the tap that
// skips the opening flight launches nothing, a tap with an attack but no type of it says which
// types there are, Home and a double tap on empty ground bring the camera back, the pan stops
// at the city's edges at every window shape, and the coin label shows the win at once.
#include "frontend_fixture.h"

#include <algorithm>

#include "game/camera/camera_controller.h"
#include "game/camera/pan_bounds.h"
#include "game/core/game_play_btns.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/scenes/city/city_fly_over.h"
#include "game/scenes/city/type_choice_hint.h"
#include "platform/services/analytics_sdk.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using test::FrontEndTest;

class CityControls : public FrontEndTest {
 protected:
  void OpenCity(const char* city = "ToonEnv") {
    Install();
    engine.Scenes().Load(city);
    engine.RunFrames(2, kDt);
  }
  int MissileLaunches() {
    int n = 0;
    for (const auto& id : AnalyticsSdk::DesignIds()) n += id.rfind("GamePlay:Missile_Attack:", 0) == 0 ? 1 : 0;
    return n;
  }
  void SkipFlight() {
    if (engine.FindFirst<CityFlyOver>()) Do({{"cmd", "call"}, {"path", "CameraRig/MainCamera"}, {"component", "CityFlyOver"}, {"op", "Skip"}});
  }
  void Tap(float x, float y) { Do({{"cmd", "tap"}, {"x", x}, {"y", y}}); }
  Vec3 Rig() { return engine.FindByPath("CameraRig")->GetTransform().Position(); }
};

TEST_F(CityControls, SkipTapOfTheOpeningFlightLaunchesNothing) {
  OpenCity("RobotEnv");  // a city that opens with the flight
  Press("Canvas/AttackBar/Attack0");
  Press("Canvas/AttackBar/Attack0/Selected/Type0");
  auto* flight = engine.FindFirst<CityFlyOver>();
  ASSERT_NE(flight, nullptr);
  ASSERT_TRUE(flight->flying);

  Tap(640, 420);
  EXPECT_FALSE(flight->flying);
  EXPECT_TRUE(flight->skipped);
  Advance(1.0);
  EXPECT_EQ(MissileLaunches(), 0) << "the tap that ended the flight is used up by it";

  Tap(640, 420);
  Advance(0.5);
  EXPECT_EQ(MissileLaunches(), 1) << "the next tap fires, aimed with the camera now on screen";
}

TEST_F(CityControls, TapWithAnAttackButNoTypeNamesTheTypes) {
  OpenCity();
  SkipFlight();
  Press("Canvas/AttackBar/Attack0");
  EXPECT_FALSE(Shown("Canvas/TypeHint"));
  Tap(640, 420);
  ASSERT_TRUE(Shown("Canvas/TypeHint")) << "a tap that launches nothing says why";
  EXPECT_EQ(engine.FindByPath("Canvas/TypeHint/Text")->GetComponent<Text>()->text,
            "Choose a Missile type first: Sparrow or Wasp");
  EXPECT_EQ(MissileLaunches(), 0);

  Press("Canvas/AttackBar/Attack0/Selected/Type1");
  Advance(kDt);
  EXPECT_FALSE(Shown("Canvas/TypeHint")) << "gone once a type is chosen";
  Tap(640, 420);
  Advance(0.2);
  EXPECT_FALSE(Shown("Canvas/TypeHint"));
  EXPECT_EQ(MissileLaunches(), 1);

  // The rocket family offers its own two types.
  Press("Canvas/AttackBar/Attack0");  // deselect
  store.SetInt("AttackStatus0", 1);
  engine.FindFirst<TypeChoiceHint>()->showSeconds = 0.5f;
  Do({{"cmd", "call"}, {"path", "Gameplay"}, {"component", "AttackType"}, {"op", "SelectAttackType1"}});
  Tap(640, 420);
  EXPECT_EQ(engine.FindByPath("Canvas/TypeHint/Text")->GetComponent<Text>()->text,
            "Choose a Rockets type first: Kestrel or Viper");
  Advance(0.7);
  EXPECT_FALSE(Shown("Canvas/TypeHint")) << "and goes by itself";
}

TEST_F(CityControls, HomeAndADoubleTapOnEmptyGroundBringTheCameraBack) {
  OpenCity();
  SkipFlight();
  const Vec3 home = Rig();
  for (int i = 0; i < 4; ++i) Do({{"cmd", "drag"}, {"from", {640, 360}}, {"to", {1200, 600}}, {"seconds", 0.3}});
  Advance(1.0);
  ASSERT_GT(Vec3::Distance(Rig(), home), 5.0f) << "the drags moved the camera";
  Do({{"cmd", "key"}, {"name", "home"}});
  EXPECT_LT(Vec3::Distance(Rig(), home), 0.5f);

  for (int i = 0; i < 4; ++i) Do({{"cmd", "drag"}, {"from", {640, 360}}, {"to", {100, 100}}, {"seconds", 0.3}});
  Advance(1.0);
  ASSERT_GT(Vec3::Distance(Rig(), home), 5.0f);
  // Empty ground: the far corner of the grass beyond the streets, high on the screen.
  auto* camera = engine.FindFirst<CameraController>();
  camera->Recenter();
  const Vec3 at = Rig();
  for (int i = 0; i < 2; ++i) Do({{"cmd", "drag"}, {"from", {640, 360}}, {"to", {300, 200}}, {"seconds", 0.3}});
  Advance(1.0);
  const Vec3 moved = Rig();
  ASSERT_GT(Vec3::Distance(moved, at), 2.0f);
  Press("Canvas/AttackBar/Attack0");
  Tap(1260, 30);
  Advance(0.1);
  Tap(1260, 30);
  EXPECT_GT(Vec3::Distance(Rig(), home), 2.0f) << "with an attack chosen, taps are shots";
  Press("Canvas/AttackBar/Attack0");
  Advance(0.5);
  Tap(1260, 30);
  Advance(0.1);
  Tap(1260, 30);
  EXPECT_LT(Vec3::Distance(Rig(), home), 0.5f) << "two quick taps on the ground";
}

// The pan's limits put the screen's side and bottom edges on the city's edges: a portrait
// screen (narrow view) pans further sideways than a landscape one, and neither lets the centre
// of the screen leave the city.
TEST_F(CityControls, PanStopsAtTheCityEdgesAtEveryWindowShape) {
  OpenCity();
  SkipFlight();
  auto* bounds = engine.FindFirst<PanBounds>();
  ASSERT_NE(bounds, nullptr);
  struct Shape {
    float aspect;
  };
  float previousZ = -1;
  for (const Shape s : {Shape{2560.0f / 1080.0f}, Shape{1280.0f / 720.0f}, Shape{1024.0f / 768.0f}, Shape{720.0f / 1280.0f}}) {
    const PanBounds::Limits l = bounds->LimitsFor(55, s.aspect);
    EXPECT_LE(l.minZ, l.maxZ);
    EXPECT_LE(l.minX, l.maxX);
    EXPECT_GE(l.minZ, -bounds->halfZ);
    EXPECT_LE(l.maxZ, bounds->halfZ);
    EXPECT_GE(l.minX, -bounds->halfX);
    EXPECT_LE(l.maxX, bounds->halfX);
    EXPECT_GE(l.maxZ, previousZ) << "narrower views pan further: aspect " << s.aspect;
    previousZ = l.maxZ;
  }
  // Dragged far beyond every edge, the camera rests on the limits of the window in use.
  for (int i = 0; i < 12; ++i) Do({{"cmd", "drag"}, {"from", {100, 100}}, {"to", {1200, 700}}, {"seconds", 0.2}});
  Advance(2.0);
  const auto* c = engine.FindFirst<CameraController>();
  const Vec3 p = Rig();
  EXPECT_GE(p.x, c->minX - 0.01f);
  EXPECT_LE(p.x, c->maxX + 0.01f);
  EXPECT_GE(p.z, c->minZ - 0.01f);
  EXPECT_LE(p.z, c->maxZ + 0.01f);
  EXPECT_TRUE(std::abs(p.z - c->minZ) < 0.5f || std::abs(p.z - c->maxZ) < 0.5f) << "it reached a side edge";
}

// The win's 5000 coins are written straight to the store; the label shows them at once, even
// though the building that won it started a count that the stopped world would hold.
TEST_F(CityControls, CoinLabelShowsTheWinAtOnce) {
  OpenCity();
  SkipFlight();
  PlayerStore::SetCoins(1000);
  auto* coins = ManageCoins::instance.Get();
  ASSERT_NE(coins, nullptr);
  coins->Addcoins(500);  // the last building's reward, counting
  Advance(0.1);
  Do({{"cmd", "call"}, {"path", "Gameplay"}, {"component", "GamePlayManager"}, {"op", "LevelComplete"}});
  Advance(0.5);
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "Canvas/Coins/CoinsText"}, {"component", "Text"}, {"field", "text"}})["value"],
            "6500");
  EXPECT_GE(PlayerStore::GetBestTimeLeft("ToonEnv", 1), 0.0f) << "the win is the level's best so far";

  // The doubled reward, paid after a video while the world is still stopped.
  auto* buttons = engine.FindFirst<GamePlayBtns>();
  ASSERT_NE(buttons, nullptr);
  coins->Addcoins(5);  // a count that the stopped world holds
  Do({{"cmd", "call"}, {"path", buttons->Object().Name()}, {"component", "GamePlayBtns"}, {"op", "VideoRewardGiven"}});
  Advance(0.1);
  EXPECT_EQ(PlayerStore::GetCoins(), 11505);
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "Canvas/Coins/CoinsText"}, {"component", "Text"}, {"field", "text"}})["value"],
            "11505");
}

}  // namespace
}  // namespace rubble
