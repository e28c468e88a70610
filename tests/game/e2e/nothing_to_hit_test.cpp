// The last building of a toon city level, worn down to one column of pieces, takes a missile
// tapped at the column's foot through the whole pipeline (tap, launcher, flight, contact,
// Destruction). The hit takes the foot, the support graph lets go of everything above it, and
// with nothing left to hit the building breaks: it is reported demolished, the bar fills and the
// level is won, although its health never ran out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "e2e_fixture.h"
#include "game/game.h"
#include "game/core/game_play_manager.h"
#include "game/core/spawn_buildings.h"
#include "game/destruction/building_supports.h"
#include "game/destruction/destruction.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class NothingToHitRun : public test::E2eTest<> {
 protected:
  NothingToHitRun() : E2eTest({.seed = 7}) {
    UiSystem::Ensure().SetScreenSize(1280, 720);
    RegisterGameTypes();
    RegisterCityScenes(engine.Scenes());
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterCityCommands();
  }
};

bool SameColumn(const SceneObject& a, const SceneObject& b) {
  const Vec3 p = a.GetTransform().LocalPosition(), q = b.GetTransform().LocalPosition();
  return std::fabs(p.x - q.x) < 1e-3f && std::fabs(p.z - q.z) < 1e-3f;
}

TEST_F(NothingToHitRun, AColumnLetGoOverItsShotFootBreaksTheLastBuildingAndWinsTheLevel) {
  ASSERT_TRUE(Cmd({{"cmd", "load"}, {"scene", "ToonEnv"}})["ok"].get<bool>());
  Cmd({{"cmd", "advance"}, {"frames", 3}});
  auto* level = engine.FindFirst<SpawnBuildings>();
  ASSERT_NE(level, nullptr);
  std::vector<Destruction*> buildings = engine.FindAll<Destruction>();
  ASSERT_GE(buildings.size(), 2u);
  ASSERT_EQ(level->totallBuildings, static_cast<float>(buildings.size()));

  // Every building but the target is demolished and put away, out of the missile's path.
  Destruction* target = buildings[1];
  for (Destruction* d : buildings)
    if (d != target) {
      d->Break();
      d->Object().SetActive(false);
    }
  Cmd({{"cmd", "advance"}, {"frames", 2}});
  ASSERT_EQ(level->demolishedBuildings, level->totallBuildings - 1);
  ASSERT_FALSE(GamePlayManager::instance->levelCompleted);

  // The target keeps only the column of pieces nearest the camera; its health outlasts any hit.
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Vec3 eye = camera->GetTransform().Position();
  SceneObject* foot = nullptr;
  float nearest = std::numeric_limits<float>::infinity();
  for (SceneObject* p : target->Object().Children()) {
    if (!p->CompareTag("Building")) continue;
    const Vec3 at = p->GetTransform().Position();
    if (p->GetTransform().LocalPosition().y > 2.0f) continue;  // ground floor only
    if (const float d = (at - eye).Length(); d < nearest) nearest = d, foot = p;
  }
  ASSERT_NE(foot, nullptr);
  int column = 0;
  for (SceneObject* p : target->Object().Children()) {
    if (!p->CompareTag("Building")) continue;
    if (SameColumn(*p, *foot)) ++column;
    else p->SetActive(false);
  }
  ASSERT_GE(column, 3) << "a foot and at least two pieces over it";
  target->Health = 1e6f;
  auto* supports = target->Object().GetComponent<BuildingSupports>();
  ASSERT_NE(supports, nullptr);

  Press("Canvas/AttackBar/Attack0");
  Press("Canvas/AttackBar/Attack0/Selected/Type0");
  Cmd({{"cmd", "tap_object"}, {"path", foot->Path()}});
  for (int f = 0; f < 600 && !target->isDestroyed; ++f) Cmd({{"cmd", "advance"}, {"frames", 1}});

  EXPECT_FALSE(foot->ActiveSelf()) << "the missile took the foot";
  EXPECT_GT(supports->released, 0) << "pieces over the hole were let go, not knocked out";
  for (SceneObject* p : target->Object().Children())
    if (p->CompareTag("Building") && p->ActiveInHierarchy()) ADD_FAILURE() << p->Path() << " still stands";
  EXPECT_GT(target->Health, 0) << "health never ran out";
  ASSERT_TRUE(target->isDestroyed) << "nothing left to hit, yet the building stands";
  Cmd({{"cmd", "advance"}, {"frames", 3}});
  EXPECT_EQ(level->demolishedBuildings, level->totallBuildings) << "reported once, as the last";
  ASSERT_NE(level->barToFill.Get(), nullptr);
  EXPECT_FLOAT_EQ(level->barToFill->FillAmount(), 1.0f);
  EXPECT_TRUE(GamePlayManager::instance->levelCompleted);
  EXPECT_EQ(Cmd({{"cmd", "time_scale"}})["value"], 0.0) << "the win stops the world";
}

}  // namespace
}  // namespace rubble
