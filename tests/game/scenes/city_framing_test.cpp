// The free camera frames the level's buildings on every screen shape: on 4:3 and in portrait it
// stands farther back, so every building is in view as on a 16:9 screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/attacks/register.h"
#include "game/camera/framing.h"
#include "game/core/player_store.h"
#include "game/core/register.h"
#include "game/core/spawn_buildings.h"
#include "game/destruction/destruction.h"
#include "game/run_statics.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

// Checks the free camera's framing twice: first the distance factor as plain arithmetic, then its
// effect in a running city. The second case builds a fresh engine and level for each screen size,
// runs past the opening flight and projects each building's position through the main camera.
// Class-wide state outlives an engine, so it is reset at both ends of a pass.
TEST(FramingDistanceScale, StandsBackOnlyAsFarAsANarrowerScreenNeeds) {
  // 16:9 shows about 93 either side from 100 away at 55 degrees.
  EXPECT_FLOAT_EQ(FramingDistanceScale(16.0f / 9.0f, 55, 100, 90), 1.0f);
  // At 100 away and 55 degrees a 4:3 screen shows about 69 either side and this portrait one about
  // 29. Both fall short of 90, portrait by more.
  const float fourThree = FramingDistanceScale(4.0f / 3.0f, 55, 100, 90);
  const float portrait = FramingDistanceScale(9.0f / 16.0f, 55, 100, 90);
  EXPECT_GT(fourThree, 1.0f);
  EXPECT_GT(portrait, fourThree);
  // An aspect of 0.1 shows only about 5 either side, so reaching 90 would take about 17 times the
  // distance.
  EXPECT_LE(FramingDistanceScale(0.1f, 55, 100, 90), 4.0f) << "never past its cap";
  for (const float bad : {0.0f, -1.0f})
    EXPECT_EQ(FramingDistanceScale(bad, 55, 100, 90), 1.0f);
}

TEST(CityFraming, EveryBuildingOfTheLevelIsInViewAtEveryShape) {
  struct Shape {
    int w, h;
  };
  for (const Shape s : {Shape{1280, 720}, Shape{1024, 768}, Shape{2560, 1080}, Shape{720, 1280}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Log::SetConsoleEcho(false);
    // The same seed on each pass keeps the random draws from differing between shapes.
    Random::InitState(3);
    SettingsStore store;
    Engine engine;
    test::ResetRunStatics();
    RegisterCoreTypes();
    RegisterAttacksTypes();
    RegisterCityTypes();
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    UiSystem::Ensure().SetScreenSize(s.w, s.h);
    PlayerStore::SetCurrentLevelNumber(6);
    BuildCity(engine, ToonStyle());
    engine.RunSeconds(8, 1.0 / 30.0);  // past the opening fly-over
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // No renderer is added here, so the test gives the camera the pixel size that the projection
    // is compared with.
    camera->pixelWidth = s.w;
    camera->pixelHeight = s.h;
    auto* spawn = engine.FindFirst<SpawnBuildings>();
    ASSERT_TRUE(spawn && spawn->spawned);
    const auto buildings = spawn->spawned->GetComponentsInChildren<Destruction>();
    ASSERT_FALSE(buildings.empty());
    for (const Destruction* d : buildings) {
      const Vec3 p = camera->WorldToScreenPoint(d->Object().GetTransform().Position());
      // A point behind the camera can still project inside the screen rectangle, so depth is
      // checked too.
      EXPECT_GT(p.z, 0) << d->Object().Path();
      EXPECT_TRUE(p.x >= 0 && p.x <= static_cast<float>(s.w) && p.y >= 0 && p.y <= static_cast<float>(s.h))
          << d->Object().Path() << " at " << p.x << ", " << p.y;
    }
    test::ResetRunStatics();
    Log::SetConsoleEcho(true);
  }
}

}  // namespace
}  // namespace rubble
