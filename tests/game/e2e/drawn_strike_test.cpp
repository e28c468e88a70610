// A missile tapped at a building in the toon city, drawn by the GL renderer at the low level (a
// scene smaller than the output, fog, kept still shadows with what moves drawn over them): from
// the tap through launcher, flight and contact to the pieces it knocks out, every frame draws
// without an error, the loose pieces are drawn as shadow casters, and where the missile hit the
// picture changes. Skipped on a machine without GL; a GL that refuses the shaders fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "game/game.h"
#include "game/core/graphics_quality.h"
#include "game/fracture/debris_pool.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "render/log_match.h"

namespace rubble {
namespace {

class DrawnStrike : public test::E2eTest<> {
 protected:
  DrawnStrike() : E2eTest({.seed = 7}) {
    UiSystem::Ensure().SetScreenSize(640, 360);
    LogCapture startLog;
    renderer = &engine.AddSystem(Renderer::Create({.backend = RenderBackendKind::Offscreen, .width = 640, .height = 360}));
    if (renderer->IsNull()) {
      for (const char* fault : {"shader", "framebuffer", "older than"}) {
        EXPECT_FALSE(test::Logged(startLog, fault, LogLevel::Warning)) << "the GL backend failed to start";
      }
    }
    RegisterGameTypes();
    RegisterCityScenes(engine.Scenes());
    Automation::RegisterCoreCommands(engine, test::kE2eFrame);
    RegisterCityCommands();
  }
  std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(rgba, w, h));
    return rgba;
  }
  Renderer* renderer = nullptr;
};

TEST_F(DrawnStrike, AMissileTapIsDrawnFromLaunchToTheFallingPieces) {
  if (renderer->IsNull()) GTEST_SKIP() << "no offscreen OpenGL on this machine";
  SetGraphicsQuality(RenderQuality::Low);  // as the player's choice: the city keeps it
  LogCapture log;
  ASSERT_TRUE(Cmd({{"cmd", "load"}, {"scene", "ToonEnv"}})["ok"].get<bool>());
  Cmd({{"cmd", "advance"}, {"frames", 3}});
  Press("Canvas/AttackBar/Attack0");
  Press("Canvas/AttackBar/Attack0/Selected/Type0");
  const Json pieces = Cmd({{"cmd", "objects"}, {"tag", "Building"}, {"under", "Buildings_Level1/Building1/"}})["objects"];
  ASSERT_FALSE(pieces.empty());
  SceneObject* target = engine.FindByPath(pieces[pieces.size() / 2]["path"].get<std::string>());
  ASSERT_NE(target, nullptr);
  const Vec3 aim = target->GetTransform().Position();

  // The tap skips the opening flight and launches; the missile flies and strikes.
  Cmd({{"cmd", "tap_object"}, {"path", pieces[pieces.size() / 2]["path"]}});
  auto* pool = engine.FindFirst<DebrisPool>();
  ASSERT_NE(pool, nullptr);
  for (int f = 0; f < 240 && pool->bursts == 0; ++f) Cmd({{"cmd", "advance"}, {"frames", 1}});
  ASSERT_GT(pool->bursts, 0) << "the missile knocked pieces out";
  ASSERT_EQ(renderer->Quality(), RenderQuality::Low);
  const Vec3 seen = Camera::Main()->WorldToScreenPoint(aim);
  const std::vector<std::uint8_t> atHit = Picture();

  // What falls casts: the loose pieces are shadow casters of their frames, and the shadow pass
  // draws (where they land in the map is the screenshot tests' matter).
  int movingCasters = 0, shadowDraws = 0;
  for (int f = 0; f < 90; ++f) {
    Cmd({{"cmd", "advance"}, {"frames", 1}});
    movingCasters = std::max(movingCasters, renderer->LastFrameStats().breakdown.shadowCasters);
    shadowDraws += renderer->LastFrameStats().shadowDrawCalls;
  }
  EXPECT_GT(movingCasters, 0);
  EXPECT_GT(shadowDraws, 0);
  const std::vector<std::uint8_t> after = Picture();
  ASSERT_EQ(after.size(), atHit.size());
  // Around where the struck piece was, the picture is not what it was at the hit.
  const int x0 = static_cast<int>(seen.x), y0 = static_cast<int>(seen.y);  // rows from the top
  int changed = 0;
  for (int y = std::max(0, y0 - 20); y < std::min(360, y0 + 20); ++y)
    for (int x = std::max(0, x0 - 20); x < std::min(640, x0 + 20); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
      changed += std::abs(atHit[i] - after[i]) + std::abs(atHit[i + 1] - after[i + 1]) > 30;
    }
  EXPECT_GT(changed, 40) << "the strike shows where it hit";
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "every frame drew without an error";
}

}  // namespace
}  // namespace rubble
