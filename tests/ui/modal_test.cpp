#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_commands.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

// Counts the back presses scene code still sees.
struct BackProbe : ComponentOf<BackProbe> {
  int backPresses = 0;
  void OnFrame() override { backPresses += Input::BackKeyDown() ? 1 : 0; }
};

// A screen as the game builds one: a button built after its pop-ups (as a HUD's coin "+" is),
// and two pop-ups, each a dimming layer with a centred card and a close button.
class ModalLayer : public test::UiFixture {
 protected:
  ModalLayer() {
    RegisterInputCommands(engine, 1.0 / 60.0);
    first = &PopUp("First", {-300, 0});
    second = &PopUp("Second", {300, 0});
    Image& plus = Box(*canvas, "Plus", {1, 0}, {100, 100}, {-20, 20}, Color{0, 1, 0, 1});
    plus.Object().AddComponent<Button>().onPress.Add([this] { ++plusPresses; });
  }
  ~ModalLayer() override { Automation::Clear(); }

  SceneObject& PopUp(const std::string& name, Vec2 closeOffset) {
    SceneObject& layer = engine.CreateObject(name, canvas);
    layer.AddComponent<RectTransform>().Stretch();
    layer.AddComponent<Modal>();
    Image& close = Box(layer, "Close", {0.5f, 0.5f}, {200, 100}, closeOffset, Color{1, 0, 0, 1});
    close.Object().AddComponent<Button>().onPress.Add([&layer] { layer.SetActive(false); });
    layer.GetComponent<Modal>()->closeButton = close.Object().GetComponent<Button>();
    layer.SetActive(false);
    return layer;
  }
  Json Send(const std::string& line) { return Json::parse(Automation::HandleLine(line)); }
  // The HUD button's centre on a 1920x1080 screen.
  static constexpr Vec2 kPlus{1920 - 20 - 50, 20 + 50};

  SceneObject* first = nullptr;
  SceneObject* second = nullptr;
  int plusPresses = 0;
};

TEST_F(ModalLayer, WhatLiesUnderAPopUpTakesNoPressByTapOrByPath) {
  drive::Tap(engine, kPlus);
  ASSERT_EQ(plusPresses, 1) << "without a pop-up the button works";
  first->SetActive(true);
  drive::Tap(engine, kPlus);
  EXPECT_EQ(plusPresses, 1) << "a tap on a covered button does nothing";
  EXPECT_EQ(ui.Raycast(kPlus), first) << "the pop-up takes the tap";
  const Json pressed = Send(R"({"cmd":"press_button","path":"Canvas/Plus"})");
  EXPECT_FALSE(pressed["ok"]);
  EXPECT_NE(pressed.dump().find("under a pop-up"), std::string::npos) << pressed.dump();
  EXPECT_EQ(plusPresses, 1);
  // The pop-up's own button works, and closing it brings the layer below back.
  drive::Tap(engine, {960 - 300, 540});
  EXPECT_FALSE(first->ActiveSelf());
  drive::Tap(engine, kPlus);
  EXPECT_EQ(plusPresses, 2);
}

TEST_F(ModalLayer, APopUpShownLaterLiesAboveOnesShownEarlierWhateverTheirOrderInTheTree) {
  second->SetActive(true);
  first->SetActive(true);  // built first, shown last: on top
  ui.Layout();
  EXPECT_EQ(ui.TopModal(), first->GetComponent<Modal>());
  EXPECT_TRUE(ui.UnderModal(*second->FindChild("Close")));
  drive::Tap(engine, {960 + 300, 540});
  EXPECT_TRUE(second->ActiveSelf()) << "the pop-up below is as inert as the screen";
  drive::Tap(engine, {960 - 300, 540});
  EXPECT_FALSE(first->ActiveSelf());
  drive::Tap(engine, {960 + 300, 540});
  EXPECT_FALSE(second->ActiveSelf()) << "now it is the topmost one";
}

TEST_F(ModalLayer, DrawListDimsWhatLiesBelowAndDrawsThePopUpsAboveIt) {
  first->SetActive(true);
  const UiDrawList& list = ui.BuildDrawList();
  // Position of the first vertex of a colour in drawing order (-1: not drawn).
  auto indexOf = [&](Color c) -> int {
    int at = 0;
    for (std::size_t i = 0; i < list.count; ++i)
      for (const UiVertex& v : list.batches[i].vertices) {
        if (v.color.r == c.r && v.color.g == c.g && v.color.b == c.b && v.color.a == c.a) return at;
        ++at;
      }
    return -1;
  };
  // The HUD button (green), built after the pop-up, is drawn before the dim; the pop-up's
  // button (red) after it.
  const int plus = indexOf(Color{0, 1, 0, 1}), dim = indexOf(Color{0, 0, 0, 0.6f}), close = indexOf(Color{1, 0, 0, 1});
  ASSERT_GE(plus, 0);
  ASSERT_GE(dim, 0);
  ASSERT_GE(close, 0);
  EXPECT_LT(plus, dim);
  EXPECT_LT(dim, close);
}

TEST_F(ModalLayer, BackKeyClosesTheTopmostPopUpAndOnlyThenReachesTheScene) {
  BackProbe& probe = engine.CreateObject("Probe").AddComponent<BackProbe>();
  second->SetActive(true);
  first->SetActive(true);
  drive::KeyPress(engine, Key::Escape);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_TRUE(second->ActiveSelf());
  EXPECT_EQ(probe.backPresses, 0) << "the pop-up took the key";
  EXPECT_TRUE(Send(R"({"cmd":"key","name":"Escape"})")["ok"]);
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(probe.backPresses, 0);
  drive::KeyPress(engine, Key::Escape);
  EXPECT_EQ(probe.backPresses, 1) << "no pop-up: the scene has the key";
}

TEST_F(ModalLayer, APopUpWithoutCloseButtonKeepsTheBackKeyFromTheScene) {
  BackProbe& probe = engine.CreateObject("Probe").AddComponent<BackProbe>();
  first->GetComponent<Modal>()->closeButton = {};
  first->SetActive(true);
  drive::KeyPress(engine, Key::Escape);
  EXPECT_TRUE(first->ActiveSelf()) << "it must be answered";
  EXPECT_EQ(probe.backPresses, 0);
  // A hidden close button (an ad's, before it shows) is not pressed either.
  first->GetComponent<Modal>()->closeButton = first->FindChild("Close")->GetComponent<Button>();
  first->FindChild("Close")->SetActive(false);
  drive::KeyPress(engine, Key::Escape);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(probe.backPresses, 0);
}

}  // namespace
}  // namespace rubble
