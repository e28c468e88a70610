// The day-and-night cycle: sky blend and sun intensity over the half cycles, the stored
// "LightInten" value and where a new cycle starts from.
#include <gtest/gtest.h>

#include <memory>

#include "game/world/change_sky_box.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

class SkyCycleTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  SkyCycleTest() { Log::SetConsoleEcho(false); }
  ~SkyCycleTest() override { Log::SetConsoleEcho(true); }

  ChangeSkyBox& Make(float skyStart = 0, bool increasing = true) {
    sky->SetFloat("_CubemapTransition", skyStart);
    SceneObject& o = engine.CreateObject("Sun");
    sun = &o.AddComponent<Light>();
    return o.AddConfigured<ChangeSkyBox>([&](ChangeSkyBox& c) {
      c.skyBox = sky;
      c.dirLight = *sun;
      c.isIncreasing = increasing;
    });
  }
  float Sky() const { return sky->GetFloat("_CubemapTransition", -1); }

  SettingsStore store;  // memory only, fresh
  Engine engine;
  std::shared_ptr<Material> sky = Material::Create(ShaderKind::Sky, "sky");
  Light* sun = nullptr;
};

TEST_F(SkyCycleTest, FreshStoreGoesToNightAndBackOverTwoMinutes) {
  Make();
  engine.Tick(kDt);  // starts the cycle
  struct Case {
    double at;  // seconds since the cycle started
    float sky, light;
  };
  const Case cases[] = {{30, 0.5f, 0.65f}, {60, 1.0f, 0.3f}, {90, 0.5f, 0.65f}, {120, 0.0f, 1.0f}};
  double now = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    engine.RunSeconds(c.at - now, kDt);
    now = c.at;
    EXPECT_NEAR(Sky(), c.sky, 0.01f);
    EXPECT_NEAR(sun->intensity, c.light, 0.01f);
    EXPECT_FLOAT_EQ(store.GetFloat(kLightIntenKey, -1), sun->intensity) << "stored every frame";
  }
}

TEST_F(SkyCycleTest, DirectionFlipsWithEachHalfCycle) {
  ChangeSkyBox& cycle = Make();
  engine.Tick(kDt);
  engine.RunSeconds(61, kDt);
  EXPECT_FALSE(cycle.isIncreasing) << "heading back to day";
  engine.RunSeconds(60, kDt);
  EXPECT_TRUE(cycle.isIncreasing);
}

TEST_F(SkyCycleTest, StartsFromTheStoredLightAndTheSkysOwnValue) {
  // A run that left the sun dim carries on from there; the sky starts where its material is.
  store.SetFloat(kLightIntenKey, 0.3f);
  Make(0.2f, false);
  engine.Tick(kDt);
  EXPECT_NEAR(sun->intensity, 0.3f, 0.01f);
  EXPECT_NEAR(Sky(), 0.2f, 0.01f);
  engine.RunSeconds(30, kDt);
  EXPECT_NEAR(Sky(), 0.1f, 0.01f) << "halfway from 0.2 to day";
  EXPECT_NEAR(sun->intensity, 0.65f, 0.01f) << "halfway from 0.3 to 1.0";
}

TEST_F(SkyCycleTest, ZeroDelayFlipsOncePerFrameWithoutHanging) {
  ChangeSkyBox& cycle = Make();
  cycle.timeDelay = 0;
  engine.Tick(kDt);
  const float first = Sky();
  engine.Tick(kDt);
  EXPECT_NE(Sky(), first);
  EXPECT_TRUE(Sky() == 0.0f || Sky() == 1.0f);
}

}  // namespace
}  // namespace rubble
