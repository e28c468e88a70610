// The playground's tower holds up and comes down like a city building: holes that a piece
// beside them bridges leave everything standing, a gap across the whole tower lets all above it
// go, and the pieces the hits knock out break into chunks.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/game_fixture.h"
#include "game/destruction/building_supports.h"
#include "game/destruction/destruction.h"
#include "game/fracture/debris_pool.h"
#include "game/game.h"
#include "game/scenes/sandbox/sandbox_scene.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

constexpr double kDt = 1.0 / 60.0;

class SandboxTower : public ::testing::Test {
 protected:
  SandboxTower() {
    Log::SetConsoleEcho(false);
    test::ResetGameStatics();
    Time::SetScale(1);
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    InputSystem::Ensure();
    RegisterGameTypes();
    InstallGame(engine, GameOptions{});
  }
  ~SandboxTower() override {
    test::ResetGameStatics();
    Time::SetScale(1);
    Log::SetConsoleEcho(true);
  }
  SettingsStore store;
  Engine engine;
};

TEST_F(SandboxTower, HolesHoldUntilAGapCrossesTheTowerAndKnockedOutPiecesBreakIntoChunks) {
  ASSERT_TRUE(engine.Scenes().Load(kSandboxScene));
  engine.RunFrames(2, kDt);
  SceneObject* tower = engine.Find("Tower");
  ASSERT_NE(tower, nullptr);
  auto* supports = tower->GetComponent<BuildingSupports>();
  auto* building = tower->GetComponent<Destruction>();
  ASSERT_NE(supports, nullptr);
  ASSERT_NE(building, nullptr);
  ASSERT_EQ(supports->pieces.size(), 18u) << "three columns of six";
  auto* pool = engine.FindFirst<DebrisPool>();
  ASSERT_NE(pool, nullptr);

  // Pieces are laid out row by row from the ground: piece 3y + x, 2 units each. Knock out the
  // left column's piece in the second row: the middle column holds the left one's top.
  const Vec3 base = tower->GetTransform().Position();
  building->RecieveDamage(AttackInfo(base + Vec3{-2, 3, 0}, 0.4f, 1));
  engine.RunFrames(1, kDt);
  EXPECT_EQ(supports->released, 0) << "a piece beside the hole holds the column's top";
  EXPECT_GT(pool->ActiveCount(), 0) << "the knocked-out piece broke into chunks";

  // The middle column's too: the left column's top now hangs two steps from the right column,
  // the middle's one step; both still hold.
  building->RecieveDamage(AttackInfo(base + Vec3{0, 3, 0}, 0.4f, 1));
  engine.RunFrames(1, kDt);
  EXPECT_EQ(supports->released, 0);
  // And the right column's: the whole of the second row is gone, so everything above falls.
  building->RecieveDamage(AttackInfo(base + Vec3{2, 3, 0}, 0.4f, 1));
  engine.RunFrames(1, kDt);
  EXPECT_EQ(supports->released, 12) << "the four rows above the gap";
  for (int i = 0; i < 18; ++i) {
    RigidBody* body = supports->pieces[static_cast<std::size_t>(i)].Get();
    ASSERT_NE(body, nullptr);
    if (i < 3) {
      EXPECT_TRUE(body->IsKinematic()) << "the ground row stands: " << i;
    } else if (i >= 6) {
      EXPECT_FALSE(body->IsKinematic()) << i;
    }
  }
  EXPECT_FALSE(building->isDestroyed) << "only health breaks it";
  EXPECT_FLOAT_EQ(building->Health, 97);
}

}  // namespace
}  // namespace rubble
