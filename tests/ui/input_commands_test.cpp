/*
 * Sends JSON command lines to Automation::HandleLine and checks the JSON answers as well as what
 * the engine then sees. The fixture registers the input commands on its own engine with a 1/60 s
 * step, and Send parses the answer. Effects are read from a button's press counter, from a Probe
 * that samples Input in OnFrame, and from the Time and Input state. Commands such as press and
 * pinch run their frames before they answer, whereas a finger set by finger_down rests until
 * finger_up, with the test running the frames between.
 */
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
  // Keeps the peak, not the current count, because a gesture's fingers can be gone again by the
  // time its command has answered.
  int maxTouches = 0;
  void OnFrame() override {
    backPresses += Input::BackKeyDown() ? 1 : 0;
    maxTouches = std::max(maxTouches, Input::TouchCount());
  }
};

class InputCommands : public test::UiFixture {
 protected:
  InputCommands() { RegisterInputCommands(engine, 1.0 / 60.0); }
  // Automation is reached through static calls, so registrations are dropped here. This destructor
  // runs before the base class destroys the engine they were registered with.
  ~InputCommands() override { Automation::Clear(); }
  Json Send(const std::string& line) { return Json::parse(Automation::HandleLine(line)); }
};

TEST_F(InputCommands, ScriptedTapsPressesKeysAndPinchesReachTheGame) {
  // Centred on the 1920x1080 canvas, the box spans x 860 to 1060 and y 490 to 590, so the tap at
  // (960, 540) lands on it.
  Image& look = Box(*canvas, "Buy", {0.5f, 0.5f}, {200, 100});
  int pressed = 0;
  look.Object().AddComponent<Button>().onPress.Add([&] { ++pressed; });
  Probe& probe = engine.CreateObject("Probe").AddComponent<Probe>();

  EXPECT_TRUE(Send(R"({"cmd":"tap","x":960,"y":540})")["ok"]);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(Send(R"({"cmd":"tap_element","path":"Canvas/Buy"})")["ok"]);
  EXPECT_TRUE(Send(R"({"cmd":"press_button","path":"Canvas/Buy"})")["ok"]);
  // One press from the tap by position, then one each from tap_element and press_button.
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
  // Errors are compared word for word. The limits are probed one step outside (100001, finger 10,
  // finger -1), and 1e39 is a valid double too large for a float. The finger_up row names no
  // finger, which is allowed, so its error is about the missing y.
  const Case cases[] = {
      {R"({"cmd":"tap","x":"left"})", "needs numbers \"x\" and \"y\" within +-100000 pixels"},
      {R"({"cmd":"tap","x":1e39,"y":0})", "needs numbers \"x\" and \"y\" within +-100000 pixels"},
      {R"({"cmd":"tap","x":100001,"y":0})", "needs numbers \"x\" and \"y\" within +-100000 pixels"},
      {R"({"cmd":"drag","from":[1e39,0],"to":[2,2]})", "\"from\" must be [x, y] with each within +-100000 pixels"},
      {R"({"cmd":"pinch","center":[0,-1e30]})", "\"center\" must be [x, y] with each within +-100000 pixels"},
      {R"({"cmd":"finger_down","finger":10,"x":1,"y":1})", "\"finger\" must be an integer between 0 and 9"},
      {R"({"cmd":"finger_move","finger":-1,"x":1,"y":1})", "\"finger\" must be an integer between 0 and 9"},
      {R"({"cmd":"finger_up","x":1})", "needs numbers \"x\" and \"y\" within +-100000 pixels"},
      {R"({"cmd":"press","x":1,"y":1,"hold":-1})", "\"hold\" must be between 0 and 3600"},
      {R"({"cmd":"drag","from":[1],"to":[2,2]})", "\"from\" must be [x, y] with each within +-100000 pixels"},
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

// A drag or pinch of an hour at time scale 100, or a hold at a crawling time scale, ran for many
// minutes: input commands are held to the same work bound as advance.
TEST_F(InputCommands, HoldsAndGesturesAreHeldToTheWorkOneCommandMayAskFor) {
  struct Case {
    float scale;
    const char* line;
    bool ok;
  };
  // A drag of 3600 s needs 3600 * 60 = 216000 frames. A hold counts scaled time: at scale 100 an
  // hour is 36 s or about 2160 frames, but at 0.001 it is 3.6 million seconds.
  const Case cases[] = {
      {100, R"({"cmd":"drag","from":[100,100],"to":[300,100],"seconds":3600})", false},
      {100, R"({"cmd":"pinch","center":[960,540],"from":100,"to":300,"seconds":3600})", false},
      {0.001f, R"({"cmd":"press","x":10,"y":10,"hold":3600})", false},
      {100, R"({"cmd":"press","x":10,"y":10,"hold":3600})", true},  // the hold is game time: few frames
      {1, R"({"cmd":"drag","from":[100,100],"to":[300,100],"seconds":1})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Time::SetScale(c.scale);
    const long long before = Time::FrameCount();
    const Json answer = Send(c.line);
    EXPECT_EQ(answer["ok"].get<bool>(), c.ok) << answer.dump();
    if (!c.ok) {
      // An unchanged count shows that the refusal comes before the first frame, not partway
      // through the gesture.
      EXPECT_EQ(Time::FrameCount(), before) << "a refused command runs no frame";
    }
  }
}

TEST_F(InputCommands, AFingerRestsAcrossFramesUntilItIsLifted) {
  Probe& probe = engine.CreateObject("Probe").AddComponent<Probe>();
  EXPECT_TRUE(Send(R"({"cmd":"finger_down","finger":2,"x":100,"y":200})")["ok"]);
  engine.RunFrames(5);
  // An assertion that stops the test, since the next line reads touch 0.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_TRUE(Send(R"({"cmd":"finger_down","x":500,"y":200})")["ok"]) << "finger 0 by default";
  EXPECT_TRUE(Send(R"({"cmd":"finger_move","finger":2,"x":150,"y":260})")["ok"]);
  engine.RunFrames(3);
  EXPECT_EQ(Input::TouchCount(), 2);
  // The argument of GetTouch is an index, not a finger id: finger 2 landed first and keeps index 0
  // after finger 0 joins it.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 150);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 260);
  EXPECT_TRUE(Send(R"({"cmd":"finger_up","finger":2,"x":150,"y":260})")["ok"]);
  EXPECT_TRUE(Send(R"({"cmd":"finger_up","x":500,"y":200})")["ok"]);
  engine.RunFrames(2);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(probe.maxTouches, 2);
}

}  // namespace
}  // namespace rubble
