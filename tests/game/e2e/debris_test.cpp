// A missile tapped at a building in the toon city, through the whole pipeline (tap, launcher,
// flight, contact, Destruction): the pieces it knocks out break into chunks that fall, come to
// rest on the ground and are gone after their fade, leaving the pool all inactive and no larger
// than it was made; the chunks are nothing an attack or the level can count or hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "game/game.h"
#include "game/fracture/debris_pool.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class Debris : public test::E2eTest<> {
 protected:
  Debris() : E2eTest({.seed = 7}) {
    UiSystem::Ensure().SetScreenSize(1280, 720);
    RegisterGameTypes();
    RegisterCityScenes(engine.Scenes());
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterCityCommands();
  }
  Json Pool(const char* field) { return Cmd({{"cmd", "get"}, {"path", "Debris"}, {"component", "DebrisPool"}, {"field", field}})["value"]; }
  int PoolChildren() { return Cmd({{"cmd", "get"}, {"path", "Debris"}, {"component", "Object"}, {"field", "childCount"}})["value"]; }
};

TEST_F(Debris, AMissileTapLeavesChunksThatComeToRestAndFadeAway) {
  ASSERT_TRUE(Cmd({{"cmd", "load"}, {"scene", "ToonEnv"}})["ok"].get<bool>());
  Cmd({{"cmd", "advance"}, {"frames", 3}});
  const int capacity = Pool("capacity");
  const int children = PoolChildren();
  ASSERT_GT(capacity, 0);
  EXPECT_EQ(Pool("active"), 0);
  Press("Canvas/AttackBar/Attack0");
  Press("Canvas/AttackBar/Attack0/Selected/Type0");
  const Json pieces = Cmd({{"cmd", "objects"}, {"tag", "Building"}, {"under", "Buildings_Level1/Building1/"}})["objects"];
  ASSERT_FALSE(pieces.empty());

  // The tap skips the opening flight and launches; the missile flies and strikes.
  Cmd({{"cmd", "tap_object"}, {"path", pieces[pieces.size() / 2]["path"]}});
  int bursts = 0, peak = 0;
  for (int f = 0; f < 240 && bursts == 0; ++f) {
    Cmd({{"cmd", "advance"}, {"frames", 1}});
    bursts = Pool("bursts");
  }
  ASSERT_GT(bursts, 0) << "the missile knocked pieces out";
  for (int f = 0; f < 6; ++f) {
    Cmd({{"cmd", "advance"}, {"frames", 5}});
    peak = std::max(peak, Pool("active").get<int>());
  }
  EXPECT_GT(peak, 0) << "the knocked-out pieces broke into chunks";

  // No chunk can be hit, counted or pushed: no tag, no collider.
  auto* pool = engine.FindFirst<DebrisPool>();
  ASSERT_NE(pool, nullptr);
  for (SceneObject* chunk : pool->Object().Children()) {
    EXPECT_FALSE(chunk->CompareTag("Building")) << chunk->Name();
    EXPECT_EQ(chunk->GetComponentInChildren<Collider>(Inactive::Include), nullptr) << chunk->Name();
  }

  // Three seconds after the last piece broke up (the hit's, then those its hole let go): long
  // enough for a chunk thrown up from the top floor to land and settle, too short for it to be
  // gone. Every chunk out lies still on the ground.
  int quiet = 0, last = bursts;
  for (int f = 0; f < 1200 && quiet < 180; ++f) {
    Cmd({{"cmd", "advance"}, {"frames", 1}});
    const int now = Pool("bursts");
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
  ASSERT_EQ(quiet, 180) << "pieces still breaking up after twenty seconds";
  const int out = Pool("active");
  EXPECT_GT(out, 0);
  EXPECT_EQ(Pool("resting"), out) << "chunks still flying long after the last break";
  // Then they sink away: the pool is all inactive again, and no larger than it was made.
  Cmd({{"cmd", "advance"}, {"seconds", 6.0}});
  EXPECT_EQ(Pool("active"), 0);
  EXPECT_EQ(Pool("capacity"), capacity);
  EXPECT_EQ(PoolChildren(), children);
}

TEST_F(Debris, AFullPoolTakesBackItsOldestChunksAndNeverGrows) {
  ASSERT_TRUE(Cmd({{"cmd", "load"}, {"scene", "ToonEnv"}})["ok"].get<bool>());
  Cmd({{"cmd", "advance"}, {"frames", 3}});
  auto* pool = engine.FindFirst<DebrisPool>();
  ASSERT_NE(pool, nullptr);
  const int children = PoolChildren();
  const std::vector<SceneObject*> pieces = engine.FindAllWithTag("Building");
  ASSERT_GT(pieces.size(), 60u);
  int sent = 0;
  for (std::size_t i = 0; i < 60; ++i) sent += pool->Burst(*pieces[i], pieces[i]->GetTransform().Position() + Vec3{0, 0, -1});
  EXPECT_GT(sent, pool->Capacity()) << "more chunks asked for than the pool holds";
  EXPECT_EQ(pool->ActiveCount(), pool->Capacity()) << "all out, the oldest taken back for the newest";
  EXPECT_EQ(PoolChildren(), children);
  Cmd({{"cmd", "advance"}, {"seconds", 8.0}});
  EXPECT_EQ(pool->ActiveCount(), 0);
  EXPECT_EQ(PoolChildren(), children);
}

}  // namespace
}  // namespace rubble
