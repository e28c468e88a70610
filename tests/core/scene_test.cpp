/*
 * Registers three small scenes, each building one named object, and finds out which scene is
 * loaded by looking for that object. Load only records a request; the swap happens at the end of a
 * tick, so the tests tick before they look. Other tests cover objects kept across a load, refused
 * scene names and indexes, asynchronous loads held back from activation, and delayed destruction.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

class Scenes : public ::testing::Test {
 protected:
  // The order of registration sets the scene index: Boot is 0, MainMenu 1 and ToonEnv 2.
  Scenes() {
    engine.Scenes().Register("Boot", [](Engine& e) { e.CreateObject("boot"); });
    engine.Scenes().Register("MainMenu", [](Engine& e) { e.CreateObject("menu"); });
    engine.Scenes().Register("ToonEnv", [](Engine& e) { e.CreateObject("city"); });
  }
  Engine engine;
};

TEST_F(Scenes, LoadByNameAndIndexAtTheEndOfTheFrame) {
  ASSERT_TRUE(engine.Scenes().Load("MainMenu"));
  EXPECT_EQ(engine.Find("menu"), nullptr) << "the load happens at the end of the frame";
  engine.Tick();
  EXPECT_NE(engine.Find("menu"), nullptr);
  EXPECT_EQ(engine.Scenes().ActiveName(), "MainMenu");
  ASSERT_TRUE(engine.Scenes().Load(2));
  engine.Tick();
  EXPECT_EQ(engine.Find("menu"), nullptr) << "the old scene is gone";
  EXPECT_NE(engine.Find("city"), nullptr);
  EXPECT_EQ(engine.Scenes().ActiveIndex(), 2);
}

TEST_F(Scenes, SurvivorOutlivesTheLoad) {
  SceneObject& music = engine.CreateObject("music");
  SceneObject& child = engine.CreateObject("child", &music);
  // Only the parent is marked, and its child must survive along with it.
  engine.KeepAcrossScenes(music);
  SceneObject& doomed = engine.CreateObject("doomed");
  Handle<SceneObject> hd(&doomed);
  engine.Scenes().Load("ToonEnv");
  engine.Tick();
  EXPECT_EQ(engine.Find("music"), &music);
  EXPECT_EQ(engine.Find("child"), &child);
  EXPECT_FALSE(hd);
}

TEST_F(Scenes, UnknownSceneLogsAnErrorAndChangesNothing) {
  engine.Scenes().Load("MainMenu");
  engine.Tick();
  LogCapture log;
  EXPECT_FALSE(engine.Scenes().Load("Nowhere"));
  // Only indexes 0 to 2 are registered.
  EXPECT_FALSE(engine.Scenes().Load(17));
  auto async = engine.Scenes().LoadAsync("Nowhere");
  EXPECT_TRUE(async->failed);
  engine.RunFrames(5);
  EXPECT_EQ(engine.Scenes().ActiveName(), "MainMenu");
  EXPECT_NE(engine.Find("menu"), nullptr);
  // One error for each refused request: by name, by index and asynchronous.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(Scenes, AsyncLoadWaitsForActivation) {
  auto load = engine.Scenes().LoadAsync("ToonEnv");
  load->allowActivation = false;
  engine.RunFrames(10);
  // Progress stops at 0.9 while activation is withheld; the last tenth stands for the swap itself.
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine.Find("city"), nullptr);
  load->allowActivation = true;
  engine.Tick();
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_NE(engine.Find("city"), nullptr);
}

TEST_F(Scenes, DelayedDestroyUsesGameTime) {
  SceneObject& o = engine.CreateObject("o");
  Handle<SceneObject> h(&o);
  engine.Destroy(&o, 0.5f);
  engine.RunSeconds(0.4);
  // 0.4 s is short of the 0.5 s delay; the next 0.2 s takes the total to 0.6 s and past it.
  EXPECT_TRUE(h);
  engine.RunSeconds(0.2);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace rubble
