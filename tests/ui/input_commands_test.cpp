#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_commands.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

// Records what scripted input reaches the game: taps, holds and the back key.
struct Probe : ComponentOf<Probe> {
  int backPresses = 0;
  int maxTouches = 0;
  void OnFrame() override {
    backPresses += Input::BackKeyDown() ? 1 : 0;
    maxTouches = std::max(maxTouches, Input::TouchCount());
  }
};

class InputCommands : public test::UiFixture {
 protected:
  InputCommands() { RegisterInputCommands(engine, 1.0 / 60.0); }
  ~InputCommands() override { Automation::Clear(); }
  Json Send(const std::string& line) { return Json::parse(Automation::HandleLine(line)); }
};

TEST_F(InputCommands, ScriptedTapsPressesKeysAndPinchesReachTheGame) {
  Image& look = Box(*canvas, "Buy", {0.5f, 0.5f}, {200, 100});
  int pressed = 0;
  look.Object().AddComponent<Button>().onPress.Add([&] { ++pressed; });
  Probe& probe = engine.CreateObject("Probe").AddComponent<Probe>();

  EXPECT_TRUE(Send(R"({"cmd":"tap","x":960,"y":540})")["ok"]);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(Send(R"({"cmd":"tap_element","path":"Canvas/Buy"})")["ok"]);
  EXPECT_TRUE(Send(R"({"cmd":"press_button","path":"Canvas/Buy"})")["ok"]);
  EXPECT_EQ(pressed, 3);
  const double before = Time::Now();
  EXPECT_TRUE(Send(R"({"cmd":"press","x":10,"y":10,"hold":0.5})")["ok"]);
  EXPECT_GE(Time::Now() - before, 0.5) << "a hold advances the driven clock";
  EXPECT_TRUE(Send(R"({"cmd":"key","name":"Escape"})")["ok"]);
  EXPECT_EQ(probe.backPresses, 1);
  EXPECT_TRUE(Send(R"({"cmd":"pinch","center":[960,540],"from":100,"to":300,"seconds":0.1})")["ok"]);
  EXPECT_EQ(probe.maxTouches, 2);
  EXPECT_TRUE(Send(R"({"cmd":"drag","from":[100,100],"to":[300,100]})")["ok"]);
}

TEST_F(InputCommands, BadArgumentsAreAnsweredWithAnError) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {R"({"cmd":"tap","x":"left"})", "needs numbers \"x\" and \"y\""},
      {R"({"cmd":"press","x":1,"y":1,"hold":-1})", "\"hold\" must be between 0 and 3600"},
      {R"({"cmd":"drag","from":[1],"to":[2,2]})", "\"from\" must be [x, y]"},
      {R"({"cmd":"key","name":"NoSuchKey"})", "unknown key \"NoSuchKey\""},
      {R"({"cmd":"press_button","path":"Canvas/Nope"})", "no object at \"Canvas/Nope\""},
      {R"({"cmd":"tap_element","path":"Canvas/Nope"})", "\"Canvas/Nope\" is not on screen"},
  };
  for (const Case& c : cases) {
    const Json answer = Send(c.line);
    EXPECT_FALSE(answer["ok"]) << c.line;
    EXPECT_EQ(answer["error"], c.error) << c.line;
  }
}

}  // namespace
}  // namespace rubble
