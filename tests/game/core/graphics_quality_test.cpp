// The graphics quality setting: stored levels, the automatic choice from measured frame times,
// the panel control, and what each level asks of the renderer.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/graphics_quality.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

// Each row is one verdict of NextQualityForFrameTime. At High a median of 17 ms is still accepted
// and 18 ms is not, so a steady 60 Hz frame of about 16.7 ms costs no level. 40 ms takes Medium
// down by a single level, and Low has nowhere further to go.
TEST(GraphicsQualityChoice, StepsDownOneLevelWhileFramesAreTooSlow) {
  const struct {
    RenderQuality from;
    double medianMs;
    RenderQuality expected;
  } table[] = {
      {RenderQuality::High, 12.0, RenderQuality::High},   {RenderQuality::High, 17.0, RenderQuality::High},
      {RenderQuality::High, 18.0, RenderQuality::Medium}, {RenderQuality::Medium, 40.0, RenderQuality::Low},
      {RenderQuality::Low, 90.0, RenderQuality::Low},
  };
  for (const auto& row : table)
    EXPECT_EQ(NextQualityForFrameTime(row.from, row.medianMs), row.expected) << QualityName(row.from) << " " << row.medianMs;
}

// The scene scale has to fall strictly from level to level, but the shadow map of Low may be as
// large as that of High, since the filter alone already makes its shadows cheaper.
TEST(GraphicsQualityLevels, LowerLevelsDrawFewerScenePixelsAndCheaperShadows) {
  const RenderQualitySettings low = SettingsFor(RenderQuality::Low), medium = SettingsFor(RenderQuality::Medium),
                              high = SettingsFor(RenderQuality::High);
  EXPECT_EQ(high.sceneScale, 1.0f);
  EXPECT_LT(medium.sceneScale, high.sceneScale);
  EXPECT_LT(low.sceneScale, medium.sceneScale);
  EXPECT_GE(low.sceneScale, 0.25f);
  EXPECT_EQ(high.shadowFilter, ShadowFilter::Pcf3x3);
  EXPECT_EQ(low.shadowFilter, ShadowFilter::Single);
  EXPECT_LE(low.shadowMapSize, high.shadowMapSize);
  for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
    RenderQuality parsed{};
    ASSERT_TRUE(ParseQuality(QualityName(q), parsed));
    EXPECT_EQ(parsed, q);
  }
  // A failed parse must leave the output as it was, so a caller can put its default there first.
  RenderQuality untouched = RenderQuality::Medium;
  EXPECT_FALSE(ParseQuality("ultra", untouched));
  EXPECT_EQ(untouched, RenderQuality::Medium);
}

class GraphicsQualityTest : public ::testing::Test {
 protected:
  // Frame times here are the numbers handed to RunFrames, so measureDrivenClock must be on or the
  // system would disregard them. JudgeThisScene is called by hand because the fixture loads no
  // scene that would ask for it.
  GraphicsQualityTest() {
    Log::SetConsoleEcho(false);
    renderer = &engine.AddSystem(std::make_unique<Renderer>(CreateNullBackend(1280, 720)));
    system = &engine.AddSystem(std::make_unique<GraphicsQualitySystem>());
    system->measureDrivenClock = true;
    system->JudgeThisScene();  // as a city does
    SceneObject& cam = engine.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
  }
  ~GraphicsQualityTest() override { Log::SetConsoleEcho(true); }
  void RunFrames(int n, double frameSeconds) { engine.RunFrames(n, frameSeconds); }

  // Declared before the engine, so the store is built first and destroyed last, and the engine's
  // systems have it for their whole life.
  SettingsStore store;
  Engine engine;
  Renderer* renderer = nullptr;
  GraphicsQualitySystem* system = nullptr;
};

// At 40 ms a frame the first round moves High to Medium and the second moves Medium to Low.
// Nothing is stored after a step down, because the new level has yet to prove itself; the third
// round finds Low with no level beneath it and stores it.
TEST_F(GraphicsQualityTest, SlowFramesStepTheLevelDownAndTheSettledLevelIsStored) {
  constexpr int kMeasure = GraphicsQualitySystem::kWarmupFrames + GraphicsQualitySystem::kSampleFrames;
  RunFrames(kMeasure, 0.040);  // 40 ms frames at high
  EXPECT_EQ(renderer->Quality(), RenderQuality::Medium);
  EXPECT_FALSE(HasGraphicsQuality()) << "still measuring";
  RunFrames(kMeasure, 0.040);
  EXPECT_EQ(renderer->Quality(), RenderQuality::Low);
  RunFrames(kMeasure, 0.040);
  ASSERT_TRUE(HasGraphicsQuality()) << "the lowest level is where it stops";
  EXPECT_EQ(GetGraphicsQuality(), RenderQuality::Low);
  EXPECT_EQ(store.GetInt(kGraphicsQualityAutoKey), 1);
  RunFrames(kMeasure, 0.040);
  EXPECT_EQ(renderer->Quality(), RenderQuality::Low) << "a stored level is not measured again";
}

// Three rounds at 40 ms are what the test above needs to reach and store Low, so an unchanged High
// shows that the driven clock was ignored.
TEST_F(GraphicsQualityTest, AHeadlessRunWithItsMadeUpFrameTimesStoresNothing) {
  system->measureDrivenClock = false;
  RunFrames(3 * (GraphicsQualitySystem::kWarmupFrames + GraphicsQualitySystem::kSampleFrames), 0.040);
  EXPECT_FALSE(HasGraphicsQuality());
  EXPECT_EQ(renderer->Quality(), RenderQuality::High);
}

// Where the level is judged: only in scenes that ask (the cities), never on a cheap front-end
// scene, not under a full-screen ad, and a level settled by itself is judged again at each city.
TEST_F(GraphicsQualityTest, JudgedOnlyInCitiesAndAnAutomaticLevelIsJudgedAgainAtEachCity) {
  constexpr int kMeasure = GraphicsQualitySystem::kWarmupFrames + GraphicsQualitySystem::kSampleFrames;
  // Only the City builder asks to be judged. Loading Menu therefore also has to withdraw the
  // request made in the fixture's constructor.
  engine.Scenes().Register("Menu", [](Engine&) {});
  engine.Scenes().Register("City", [](Engine& e) { e.GetSystem<GraphicsQualitySystem>()->JudgeThisScene(); });
  engine.Scenes().Load("Menu");
  RunFrames(3, 1.0 / 60.0);
  // Two rounds of 16.7 ms frames would be enough to store High if the menu were judged.
  RunFrames(2 * kMeasure, 1.0 / 60.0);  // the menu is fast
  EXPECT_FALSE(HasGraphicsQuality()) << "a front-end scene settles nothing";

  engine.Scenes().Load("City");
  RunFrames(3, 1.0 / 60.0);
  engine.SetSuspended(true);  // a full-screen ad: cheap frames that must not count
  RunFrames(2 * kMeasure, 1.0 / 60.0);
  engine.SetSuspended(false);
  EXPECT_FALSE(HasGraphicsQuality());
  // The suspended frames must leave no samples behind: a full round of 40 ms frames gives a slow
  // median and one step down to Medium. The fast round that follows keeps Medium, and only then is
  // it stored.
  RunFrames(kMeasure, 0.040);
  EXPECT_EQ(renderer->Quality(), RenderQuality::Medium) << "the city is slow at high";
  RunFrames(kMeasure, 1.0 / 60.0);
  ASSERT_TRUE(HasGraphicsQuality());
  EXPECT_EQ(GetGraphicsQuality(), RenderQuality::Medium);
  EXPECT_EQ(store.GetInt(kGraphicsQualityAutoKey), 1);

  // A level settled by itself (or stored by an older build on the menu) is judged again in the
  // next city, and only ever steps down.
  engine.Scenes().Load("City");
  RunFrames(3, 1.0 / 60.0);
  // The new judgement starts from the stored Medium, not from High again.
  EXPECT_EQ(renderer->Quality(), RenderQuality::Medium);
  // Two rounds are needed: one to step down to Low, one to settle there and store it.
  RunFrames(2 * kMeasure, 0.040);
  EXPECT_EQ(GetGraphicsQuality(), RenderQuality::Low);
  engine.Scenes().Load("Menu");
  RunFrames(3, 1.0 / 60.0);
  RunFrames(kMeasure, 1.0 / 60.0);
  EXPECT_EQ(GetGraphicsQuality(), RenderQuality::Low) << "fast menu frames never step it up";
}

// A median of about 16.7 ms lies under the limit, so a single round both keeps High and stores it.
TEST_F(GraphicsQualityTest, FastFramesKeepHighAndStoreIt) {
  RunFrames(GraphicsQualitySystem::kWarmupFrames + GraphicsQualitySystem::kSampleFrames, 1.0 / 60.0);
  EXPECT_EQ(renderer->Quality(), RenderQuality::High);
  EXPECT_TRUE(HasGraphicsQuality());
  EXPECT_EQ(GetGraphicsQuality(), RenderQuality::High);
}

TEST_F(GraphicsQualityTest, ThePlayersChoiceIsStoredAppliedAndNeverOverruled) {
  SceneObject& panel = engine.CreateObject("Quality");
  SceneObject& labelObject = engine.CreateObject("Label", &panel);
  Text& label = labelObject.AddComponent<Text>();
  QualitySetting& setting = panel.AddConfigured<QualitySetting>([&](QualitySetting& q) { q.label = label; });
  engine.Tick();
  EXPECT_EQ(label.text, "high");
  // No frame runs between this call and the checks, so the label, the renderer and the store must
  // all be updated within SetLow itself.
  setting.SetLow();
  EXPECT_EQ(label.text, "low");
  EXPECT_EQ(renderer->Quality(), RenderQuality::Low);
  EXPECT_EQ(store.GetInt(kGraphicsQualityKey), 0);
  EXPECT_EQ(store.GetInt(kGraphicsQualityAutoKey), 0) << "chosen by the player";
  // Cycling starts at Low, so the first step wraps round to High and the next two go down again.
  const struct {
    const char* after;
  } cycle[] = {{"high"}, {"medium"}, {"low"}};
  for (const auto& step : cycle) {
    setting.Cycle();
    EXPECT_EQ(label.text, step.after);
  }
  setting.SetMedium();
  // Judging is still switched on by the fixture, so what protects Medium here is the zero stored
  // under the automatic key when the player chose.
  RunFrames(200, 0.1);  // very slow frames: the player's level stays
  EXPECT_EQ(renderer->Quality(), RenderQuality::Medium);
}

TEST_F(GraphicsQualityTest, TheRendererDrawsTheSceneAtTheLevelsScaleAndFiltering) {
  const struct {
    RenderQuality level;
    float scale;
    bool soft;
  } table[] = {{RenderQuality::High, 1.0f, true}, {RenderQuality::Medium, 0.75f, false}, {RenderQuality::Low, 0.5f, false}};
  SceneObject& sun = engine.CreateObject("Sun");
  Light& light = sun.AddComponent<Light>();
  // The light asks for soft shadows in every row, so where softShadows is false it is the level
  // that turned them off.
  light.shadows = LightShadows::Soft;
  for (const auto& row : table) {
    // The level must reach the very next frame built. Only the scene shrinks with it: at 0.75 it
    // is 960 pixels wide and at 0.5 it is 640, while the output stays at 1280.
    renderer->SetQuality(row.level);
    renderer->BuildFrame();
    const FrameData& f = renderer->LastFrame();
    EXPECT_EQ(f.sceneScale, row.scale) << QualityName(row.level);
    EXPECT_EQ(f.width, 1280) << "the output (and the UI drawn on it) keeps its full size";
    EXPECT_EQ(f.softShadows, row.soft) << QualityName(row.level);
    EXPECT_EQ(f.shadowMapSize, SettingsFor(row.level).shadowMapSize);
    EXPECT_EQ(f.shadowInterval, SettingsFor(row.level).shadowInterval);
  }
}

}  // namespace
}  // namespace rubble
