#include "game/services/counts_command.h"

#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/render/light.h"

namespace rubble {
namespace {

// Long runs compare what each load of a scene leaves; what lives across scenes (the menu's music
// loop) is counted apart so that it does not read as growth.
TEST(CountsCommand, CountsTheSceneAndWhatLivesAcrossScenesApart) {
  Automation::Clear();
  RegisterCountsCommand();
  Engine engine;
  SceneObject& a = engine.CreateObject("Lamp");
  a.SetTag("Lamp");
  a.AddComponent<Light>();
  SceneObject& music = engine.CreateObject("Music");
  SceneObject& child = engine.CreateObject("Part", &music);
  child.AddComponent<Light>();
  engine.KeepAcrossScenes(music);
  const Json c = Json::parse(Automation::HandleLine(R"({"cmd":"counts"})"));
  ASSERT_TRUE(c["ok"].get<bool>()) << c.dump();
  EXPECT_EQ(c["objects"], 3);
  EXPECT_EQ(c["tags"]["Lamp"], 1);
  EXPECT_EQ(c["kept"]["objects"], 2) << "the kept root and its child";
  EXPECT_EQ(c["kept"]["components"], 1);
  EXPECT_EQ(c["components"], 2);
  Automation::Clear();
}

}  // namespace
}  // namespace rubble
