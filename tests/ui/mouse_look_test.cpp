/*
 * Drives a mouse over buttons and scroll views through the automation commands and checks the
 * resulting tints and scroll positions. Tests point the mouse with mouse_move or wheel and read
 * the widget as soon as Send returns, so the command has to have brought the UI up to date by
 * then. Holding the button down goes through the drive finger calls instead, which take no engine
 * and are followed by Frame().
 */
#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/input/input_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/modal.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_commands.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

// The mouse as a player with a desktop uses it: buttons light up under it and darken while
// held; the wheel scrolls the view under it.
class MouseLook : public test::UiFixture {
 protected:
  MouseLook() { RegisterInputCommands(engine, 1.0 / 60.0); }
  // Clears the static command registry while the base class's engine still exists.
  ~MouseLook() override { Automation::Clear(); }
  Json Send(const std::string& line) { return Json::parse(Automation::HandleLine(line)); }
};

TEST_F(MouseLook, ButtonsLookHoveredAndPressedUnderTheMouseButNotUnderAPopUp) {
  Image& look = Box(*canvas, "Buy", {0.5f, 0.5f}, {200, 100});
  Button& b = look.Object().AddComponent<Button>();
  EXPECT_EQ(look.stateTint, Color::White());
  ASSERT_TRUE(Send(R"({"cmd":"mouse_move","x":960,"y":540})")["ok"]);
  EXPECT_TRUE(b.Hovered());
  EXPECT_EQ(look.stateTint, b.hoverTint);
  drive::FingerDown(0, {960, 540});
  Frame();
  EXPECT_EQ(look.stateTint, b.pressedTint) << "held beats hovered";
  drive::FingerUp(0, {960, 540});
  Frame();
  Frame();
  EXPECT_EQ(look.stateTint, b.hoverTint);
  // Well outside the button, which covers x 860 to 1060 and y 490 to 590.
  ASSERT_TRUE(Send(R"({"cmd":"mouse_move","x":10,"y":10})")["ok"]);
  EXPECT_FALSE(b.Hovered());
  EXPECT_EQ(look.stateTint, Color::White());
  // Under a pop-up the button is inert and does not light up.
  SceneObject& popUp = engine.CreateObject("PopUp", canvas);
  popUp.AddComponent<RectTransform>().Stretch();
  popUp.AddComponent<Modal>();
  // The same point that lit the button up before, so only the pop-up can make the difference.
  ASSERT_TRUE(Send(R"({"cmd":"mouse_move","x":960,"y":540})")["ok"]);
  EXPECT_FALSE(b.Hovered());
}

TEST_F(MouseLook, WheelScrollsTheViewUnderThePointerEitherWay) {
  struct Case {
    const char* name;
    bool horizontal;
    Vec2 contentSize;
  };
  // The view is 400x300, so each content overflows along one axis only: by 2700 units downwards or
  // 2600 sideways.
  const Case cases[] = {{"a vertical list", false, {400, 3000}}, {"a sideways level list", true, {3000, 300}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image& view = Box(*canvas, c.name, {0.5f, 0.5f}, {400, 300}, {}, Color{0, 0, 0, 0.2f});
    SceneObject& content = Element(view.Object(), "Content", {0, 0}, c.contentSize);
    ScrollView& sv = view.Object().AddConfigured<ScrollView>([&](ScrollView& s) {
      s.content = content;
      // Just one axis is enabled, and the wheel command names none, so the same notches must move
      // x in the sideways list.
      s.horizontal = c.horizontal;
      s.vertical = !c.horizontal;
    });
    const float before = c.horizontal ? sv.NormalizedPosition().x : sv.NormalizedPosition().y;
    ASSERT_TRUE(Send(R"({"cmd":"wheel","x":960,"y":540,"notches":-3})")["ok"]);
    const float after = c.horizontal ? sv.NormalizedPosition().x : sv.NormalizedPosition().y;
    EXPECT_GT(after, before) << "toward the user scrolls on toward the end";
    ASSERT_TRUE(Send(R"({"cmd":"wheel","x":960,"y":540,"notches":5})")["ok"]);
    // Five notches back after three forward would overshoot, so an exact 0 also shows that
    // scrolling stops at the start.
    EXPECT_EQ(c.horizontal ? sv.NormalizedPosition().x : sv.NormalizedPosition().y, 0.0f) << "back to the start";
    // Beside the view the wheel scrolls nothing.
    ASSERT_TRUE(Send(R"({"cmd":"wheel","x":10,"y":10,"notches":-3})")["ok"]);
    // From the start, negative notches are the direction that could still move the view, so 0
    // means the wheel was ignored.
    EXPECT_EQ(c.horizontal ? sv.NormalizedPosition().x : sv.NormalizedPosition().y, 0.0f);
    // A wheel command without notches is refused.
    EXPECT_FALSE(Send(R"({"cmd":"wheel","x":10,"y":10})")["ok"]);
    // The next case puts its view in the same place, so this one must be gone from under the
    // pointer first.
    engine.Destroy(&view.Object());
    Frame();
  }
}

}  // namespace
}  // namespace rubble
