/*
 * Drives the UI the way a script would: by simulated fingers and keys, by object path, and by type
 * name through reflection. Each route must end in the same effects as real use, such as a button's
 * press callback running or a component seeing the touches in its frame method.
 */
#include <gtest/gtest.h>

#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_automation.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

using UiAutomation = test::UiFixture;

// Reads the pinch distance and key edges each frame, as camera and menu code would.
struct Watcher : ComponentOf<Watcher> {
  std::vector<float> spreads;
  int backPresses = 0;
  void OnFrame() override {
    // Recorded only while two touches exist, so neither index can be out of range.
    if (Input::TouchCount() >= 2) spreads.push_back(Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position));
    if (Input::BackKeyDown()) ++backPresses;
  }
};

TEST_F(UiAutomation, PinchAndKeyPress) {
  Watcher& w = engine.CreateObject("W").AddComponent<Watcher>();
  drive::Pinch(engine, {960, 540}, 100, 300, 0.1, 0.05);
  // Stops the test here if too few frames were recorded, because front() on an empty vector is
  // undefined.
  ASSERT_GE(w.spreads.size(), 3u);
  EXPECT_FLOAT_EQ(w.spreads.front(), 100);
  EXPECT_FLOAT_EQ(w.spreads[w.spreads.size() - 1], 300) << "the last frame still sees both fingers, lifting";
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  drive::KeyPress(engine, Key::Escape);
  EXPECT_EQ(w.backPresses, 1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(KeyFromName("back"), Key::Escape);
  EXPECT_EQ(KeyFromName("Q"), Key::Q);
  EXPECT_EQ(KeyFromName("f13"), std::nullopt);
}

TEST_F(UiAutomation, PressTheButtonAtAPath) {
  Image& look = Box(*canvas, "Buy", {0.5f, 0.5f}, {200, 100});
  Button& b = look.Object().AddComponent<Button>();
  int pressed = 0;
  b.onPress.Add([&] { ++pressed; });

  // Presses the button directly by its path. The tap further down goes through screen position and
  // touch input instead, and both raise the same counter.
  EXPECT_TRUE(PressButtonAt("Canvas/Buy").pressed);
  EXPECT_EQ(pressed, 1);
  const auto centre = ScreenCentreOf("Canvas/Buy");
  ASSERT_TRUE(centre.has_value());
  EXPECT_EQ(*centre, Vec2(960, 540));
  drive::Tap(engine, *centre);
  EXPECT_EQ(pressed, 2) << "tapping its screen centre presses it too";

  struct Case {
    const char* path;
    std::function<void()> setup;
    const char* error;
  };
  // The setups add up, so the order matters. The button is made unusable in the third case and
  // stays so when it is hidden in the fourth, which shows that being hidden is reported first.
  const Case cases[] = {
      {"Canvas/Nope", [] {}, "no object at \"Canvas/Nope\""},
      {"Canvas", [] {}, "\"Canvas\" has no Button"},
      {"Canvas/Buy", [&] { b.SetInteractable(false); }, "\"Canvas/Buy\" is not usable"},
      {"Canvas/Buy", [&] { look.Object().SetActive(false); }, "\"Canvas/Buy\" is not shown"},
  };
  for (const Case& c : cases) {
    c.setup();
    const ButtonPressResult r = PressButtonAt(c.path);
    EXPECT_FALSE(r.pressed) << c.path;
    EXPECT_EQ(r.error, c.error);
  }
  // None of the refused presses reached the callback, so the count is still that of the two good
  // ones.
  EXPECT_EQ(pressed, 2);
  EXPECT_FALSE(ScreenCentreOf("Canvas/Buy").has_value()) << "hidden";
}

TEST_F(UiAutomation, UiTypesAreReachableByName) {
  // Registration comes before the lookups by name below.
  RegisterUiTypes();
  Image& bar = Box(*canvas, "Bar", {0, 0}, {100, 10});
  bar.SetFillAmount(0.37f);
  const TypeInfo* t = Reflection::Find("Image");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->FindField("fillAmount")->get(bar).get<float>(), 0.37f);
  Button& b = bar.Object().AddComponent<Button>();
  Reflection::Find("Button")->FindOperation("Press")->call(b);
  EXPECT_EQ(b.PressCount(), 1);
}

}  // namespace
}  // namespace rubble
