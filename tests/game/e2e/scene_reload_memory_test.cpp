// Loading the cities again and again holds the UI's textures flat: every load makes its pictures
// afresh (the vehicle controls' disc among them), and those of the scene left behind go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e_fixture.h"
#include "game/game.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/software_sink.h"
#include "platform/ui/texture_store.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class SceneReloadMemory : public test::E2eTest<> {
 protected:
  SceneReloadMemory() {
    RendererOptions ro;
    ro.width = 320;
    ro.height = 180;
    ro.backend = RenderBackendKind::Null;
    engine.AddSystem(Renderer::Create(ro));
    UiSystem& ui = UiSystem::Ensure();
    ui.SetScreenSize(320, 180);
    ui.SetSink(&sink);
    RegisterGameTypes();
    InstallGame(engine, GameOptions{});
  }
  ~SceneReloadMemory() override { UiSystem::Ensure().SetSink(nullptr); }

  void Load(const std::string& scene) {
    ASSERT_TRUE(engine.Scenes().Load(scene)) << scene;
    engine.RunFrames(3, test::kE2eFrame);
    ASSERT_EQ(engine.Scenes().ActiveName(), scene);
  }

  SoftwareSink sink{64, 36};
};

TEST_F(SceneReloadMemory, UiTexturesStayFlatOverRepeatedCityLoads) {
  const UiTextureStore& textures = UiSystem::Ensure().Textures();
  const char* cities[] = {"ToonEnv", "RobotEnv", "RealEnv"};
  // The first round makes what lasts (glyph pages of the texts shown so far).
  for (const char* city : cities) Load(city);
  for (const char* city : cities) Load(city);
  const std::size_t count = textures.Count(), bytes = textures.Bytes();
  for (int round = 0; round < 4; ++round)
    for (const char* city : cities) {
      Load(city);
      EXPECT_LE(textures.Count(), count) << city << " round " << round;
      EXPECT_LE(textures.Bytes(), bytes) << city << " round " << round;
    }
}

// The coin and the unit portraits are drawn once: every load shows the very same textures.
TEST_F(SceneReloadMemory, TheGamesOwnPicturesAreMadeOnceAndShownByEveryLoad) {
  const UiTextureStore& textures = UiSystem::Ensure().Textures();
  auto pictureAt = [&](const std::string& path) {
    const SceneObject* o = engine.FindByPath(path);
    return o && o->GetComponent<Image>() ? o->GetComponent<Image>()->picture.texture : 0u;
  };
  Load("ToonEnv");
  const UiTextureId coin = pictureAt("Canvas/Coins/CoinIcon"), missile = pictureAt("Canvas/AttackBar/Attack0/Picture");
  ASSERT_TRUE(textures.Valid(coin));
  ASSERT_TRUE(textures.Valid(missile));
  const std::size_t bytes = textures.Bytes();
  for (const char* city : {"RobotEnv", "RealEnv", "ToonEnv", "RobotEnv"}) {
    Load(city);
    EXPECT_EQ(pictureAt("Canvas/Coins/CoinIcon"), coin) << city;
    EXPECT_EQ(pictureAt("Canvas/AttackBar/Attack0/Picture"), missile) << city;
    EXPECT_TRUE(textures.Valid(missile)) << city;
  }
  Load("ToonEnv");
  EXPECT_LE(textures.Bytes(), bytes + (1u << 20)) << "glyph pages at most, no picture twice";
}

TEST_F(SceneReloadMemory, APictureShownByAnObjectKeptAcrossScenesSurvivesTheLoad) {
  Load("ToonEnv");
  UiSystem& ui = UiSystem::Ensure();
  const std::uint8_t px[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  SceneObject& kept = engine.CreateObject("KeptBadge");
  engine.KeepAcrossScenes(kept);
  Image& img = kept.AddComponent<Image>();
  img.picture.texture = ui.AddTexture(2, 2, px);
  const UiTextureId dropped = ui.AddTexture(2, 2, px);  // shown by nothing
  Load("RobotEnv");
  EXPECT_TRUE(ui.Textures().Valid(img.picture.texture));
  EXPECT_EQ(ui.Textures().Pixels(img.picture.texture)[0], 255);
  // Its id may already serve a picture of the new scene, but not this one.
  EXPECT_TRUE(!ui.Textures().Valid(dropped) || ui.Textures().Width(dropped) != 2);
}

}  // namespace
}  // namespace rubble
