/*
 * Drives fake finger input through the engine and checks which scene object gets each press,
 * release, drag and click. Tests put a Probe on their widgets; the probes write id.event entries
 * to one log in the fixture, so entries stand in order of arrival, and a new full comparison needs
 * the log cleared first. Raw finger calls are followed by a Frame before anything is checked,
 * while taps and whole drags are given the engine and can be checked at once. The later tests
 * follow the same input to a world picker, a Button and a ScrollView.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/input/input_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/scroll_view.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

using test::UiFixture;

// Records what reaches it, and tells taps (released within 0.2 s of game time) from holds.
struct Probe : ComponentOf<Probe>, PointerHandler {
  std::vector<std::string>* log = nullptr;
  std::string id;
  // Kept apart from log, so presses and clicks can be compared exactly however many drag events
  // come between them.
  std::vector<Vec2> drags;
  double downTime = 0;
  int taps = 0;
  unsigned PointerEvents() const override { return kPointerDown | kPointerUp | kPointerDrag | kPointerClick; }
  void Note(const char* what) {
    if (log) log->push_back(id + "." + what);
  }
  void OnPointerDown(const PointerEventData&) override {
    Note("down");
    downTime = Time::Now();
  }
  void OnPointerUp(const PointerEventData&) override {
    Note("up");
    // Strictly less, so a release at exactly 0.2 s is a hold. The release alone counts, whether or
    // not a click follows it.
    if (Time::Now() - downTime < 0.2) ++taps;
  }
  void OnDrag(const PointerEventData& e) override { drags.push_back(e.delta); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
};

class UiPointer : public UiFixture {
 protected:
  Probe& AddProbe(SceneObject& o, const std::string& id) {
    return o.AddConfigured<Probe>([&](Probe& p) {
      p.log = &log;
      p.id = id;
    });
  }
  Image& FullScreen() {
    SceneObject& s = engine.CreateObject("Surface", canvas);
    s.AddComponent<RectTransform>().Stretch();
    Image& i = s.AddComponent<Image>();
    i.color = Color::Clear();
    AddProbe(s, "surface");
    return i;
  }
  // Destroyed before the engine in the base class, so a probe must not write to it during
  // teardown.
  std::vector<std::string> log;
};

TEST_F(UiPointer, TopmostWidgetTakesThePressHiddenPanelsLetItThrough) {
  FullScreen();
  // Spans x 860 to 1060 and y 490 to 590, wholly inside the panel's 760 to 1160 and 340 to 740, so
  // one point tests all layers.
  Image& button = Box(*canvas, "Button", {0.5f, 0.5f}, {200, 100});
  AddProbe(button.Object(), "button");
  Image& panel = Box(*canvas, "Panel", {0.5f, 0.5f}, {400, 400});  // drawn later: on top
  AddProbe(panel.Object(), "panel");
  Text& label = engine.CreateObject("Label", &panel.Object()).AddComponent<Text>();
  label.Object().AddComponent<RectTransform>().Stretch();

  const Vec2 centre{960, 540};
  EXPECT_EQ(ui.Raycast(centre), &panel.Object()) << "texts are not raycast targets by default";
  drive::Tap(engine, centre);
  EXPECT_EQ(log, (std::vector<std::string>{"panel.down", "panel.up", "panel.click"}));

  log.clear();
  panel.Object().SetActive(false);
  drive::Tap(engine, centre);
  EXPECT_EQ(log, (std::vector<std::string>{"button.down", "button.up", "button.click"}));

  log.clear();
  button.raycastTarget = false;
  drive::Tap(engine, centre);
  EXPECT_EQ(log, (std::vector<std::string>{"surface.down", "surface.up", "surface.click"}))
      << "the full-screen surface takes what no widget takes";
}

TEST_F(UiPointer, PressBubblesToTheNearestHandlerAndClickNeedsReleaseOnIt) {
  Image& button = Box(*canvas, "Button", {0, 0}, {200, 100});
  AddProbe(button.Object(), "button");
  Image& icon = Box(button.Object(), "Icon", {0, 0}, {50, 50});  // no handler of its own
  (void)icon;
  // (10, 10) lies in the 50 by 50 icon, so the press starts there and goes up to its parent, the
  // button.
  drive::Tap(engine, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"button.down", "button.up", "button.click"}));
  log.clear();
  // (600, 600) is outside the 200 by 100 button. The release still goes to the object that took
  // the press; only the click depends on where the finger is.
  drive::Drag(engine, {10, 10}, {600, 600}, 0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"button.down", "button.up"})) << "released elsewhere: no click";
}

TEST_F(UiPointer, DragReportsMovementSincePreviousEvent) {
  Probe& p = *FullScreen().Object().GetComponent<Probe>();
  drive::FingerDown(0, {100, 100});
  Frame();
  drive::FingerMove(0, {110, 100});
  drive::FingerMove(0, {110, 95});
  Frame();
  drive::FingerMove(0, {140, 95});
  Frame();
  drive::FingerUp(0, {140, 95});
  Frame();
  // Each delta is taken from the previous event, not from the press or the frame: (110, 95) -
  // (110, 100) gives (0, -5). Two moves in one frame stay two events, and the release at an
  // unchanged point adds none.
  EXPECT_EQ(p.drags, (std::vector<Vec2>{{10, 0}, {0, -5}, {30, 0}}));
}

// Timing comes from the driven clock: 0.19 s is a tap, 0.2 s is not.
TEST_F(UiPointer, PressReleaseTimingFromTheDrivenClock) {
  Probe& p = *FullScreen().Object().GetComponent<Probe>();
  // 0.19 s is 11.4, 5.7 and 3.8 of these frames. Rounded up to whole frames each would be 0.2 s
  // and count as a hold, so the release must not slip to the next frame boundary.
  for (double frame : {1.0 / 60.0, 1.0 / 30.0, 0.05}) {
    SCOPED_TRACE(frame);
    p.taps = 0;
    drive::PressAndRelease(engine, {500, 500}, 0.19, frame);
    EXPECT_EQ(p.taps, 1);
    drive::PressAndRelease(engine, {500, 500}, 0.2, frame);
    EXPECT_EQ(p.taps, 1);
  }
}

TEST_F(UiPointer, EventsForADestroyedOrHiddenWidgetAreDropped) {
  Image& w = Box(*canvas, "W", {0, 0}, {100, 100});
  AddProbe(w.Object(), "w");
  drive::FingerDown(0, {10, 10});
  Frame();
  // Destroyed while the finger is down: the move and release that follow have no receiver, and the
  // router must also forget the press.
  engine.Destroy(&w.Object());
  Frame();
  drive::FingerMove(0, {20, 20});
  drive::FingerUp(0, {20, 20});
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"w.down"}));
  EXPECT_EQ(ui.Router().ActivePresses(), 0u);

  Image& v = Box(*canvas, "V", {0, 0}, {100, 100});
  AddProbe(v.Object(), "v");
  drive::FingerDown(1, {10, 10});
  Frame();
  // Hidden before the release is processed, so v.up must not arrive. The log still starts with
  // w.down, hence the check of its last entry only.
  v.Object().SetActive(false);
  drive::FingerUp(1, {10, 10});
  Frame();
  EXPECT_EQ(log.back(), "v.down");
}

TEST_F(UiPointer, WorldPickerGetsWhatNoUiElementCovers) {
  Box(*canvas, "Hud", {0, 0}, {100, 100});
  SceneObject& crate = engine.CreateObject("Crate");
  AddProbe(crate, "crate");
  std::vector<Vec2> asked;
  // Null means nothing was hit. Of the taps below, (50, 50) is kept by the HUD though it has no
  // handler, (100, 900) yields null and logs nothing, and (900, 900) reaches the crate.
  ui.Router().SetWorldPicker([&](Vec2 p) -> SceneObject* {
    asked.push_back(p);
    return p.x > 500 ? &crate : nullptr;
  });
  drive::Tap(engine, {50, 50});   // on the HUD
  drive::Tap(engine, {100, 900});  // nothing there
  drive::Tap(engine, {900, 900});
  EXPECT_EQ(log, (std::vector<std::string>{"crate.down", "crate.up", "crate.click"}));
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), Vec2(100, 900)) << "the picker is not asked where the UI took the press";
}

struct Menu : ComponentOf<Menu> {
  int plays = 0;
  void Play() { ++plays; }
};

TEST_F(UiPointer, ButtonPressHandlersInCodeAndByNameAndTheUsableFlag) {
  Reflection::Register<Menu>("Menu").Op("Play", &Menu::Play);
  SceneObject& logic = engine.CreateObject("Logic");
  Menu& menu = logic.AddComponent<Menu>();
  Image& look = Box(*canvas, "Play", {0, 0}, {200, 100});
  Button& b = look.Object().AddComponent<Button>();
  b.Bind(logic, "Menu", "Play");
  int code = 0;
  auto token = b.onPress.Add([&] { ++code; });

  drive::Tap(engine, {50, 50});
  EXPECT_EQ(menu.plays, 1);
  EXPECT_EQ(code, 1);

  b.SetInteractable(false);
  drive::Tap(engine, {50, 50});
  EXPECT_EQ(menu.plays, 1) << "an unusable button does nothing";
  EXPECT_EQ(look.stateTint, b.disabledTint);

  b.SetInteractable(true);
  b.onPress.Remove(token);
  drive::Tap(engine, {50, 50});
  EXPECT_EQ(menu.plays, 2);
  EXPECT_EQ(code, 1) << "removed handler";

  // Set up before Bind, so a warning raised by binding counts as well as one raised by the tap.
  LogCapture capture;
  b.Bind(logic, "Menu", "Missing");
  engine.Destroy(&logic);
  Frame();
  drive::Tap(engine, {50, 50});
  // Of the four taps, the one made while the button was not interactable is not counted.
  EXPECT_EQ(b.PressCount(), 3);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2u) << "a gone target and a missing operation are reported";

  SceneObject& copy = engine.Copy(look.Object(), canvas);
  EXPECT_EQ(copy.GetComponent<Button>()->onPress.HandlerCount(), 0u) << "code handlers are not copied";
}

TEST_F(UiPointer, ScrollViewDragsItsContentWithinBoundsAndCanBeSwitchedOff) {
  Image& view = Box(*canvas, "List", {0, 0}, {400, 300});
  ScrollView& sv = view.Object().AddComponent<ScrollView>();
  Image& content = Box(view.Object(), "Content", {0, 0}, {400, 1000});
  sv.content = Handle<SceneObject>(content.Object());
  Image& item = Box(content.Object(), "Item", {0, 0}, {400, 100});
  Button& itemButton = item.Object().AddComponent<Button>();
  drive::Tap(engine, {200, 50});
  EXPECT_EQ(itemButton.PressCount(), 1) << "a tap on an item presses it";

  drive::Drag(engine, {200, 250}, {200, 150}, 0.1);
  EXPECT_NEAR(content.Object().GetComponent<RectTransform>()->AnchoredPosition().y, -100, 1e-3f);
  // The content can travel 1000 - 300 = 700 units, and the drag moved it 100, about 0.143 of that.
  EXPECT_NEAR(sv.NormalizedPosition().y, 100.0f / 700.0f, 1e-4f);
  EXPECT_EQ(itemButton.PressCount(), 1) << "a scroll is not a click";

  drive::Drag(engine, {200, 250}, {200, -2000}, 0.1);
  EXPECT_NEAR(sv.NormalizedPosition().y, 1.0f, 1e-4f) << "stops at the end";
  sv.SetEnabled(false);
  // Were scrolling still on, dragging 200 units back would leave 500 / 700, about 0.71, instead of
  // 1.
  drive::Drag(engine, {200, 50}, {200, 250}, 0.1);
  EXPECT_NEAR(sv.NormalizedPosition().y, 1.0f, 1e-4f) << "scrolling off";

  // Content outside the view is clipped.
  const UiDrawList& list = ui.BuildDrawList();
  bool clipped = false;
  for (std::size_t i = 0; i < list.count; ++i)
    if (list.batches[i].hasClip) clipped = list.batches[i].clipW == 400 && list.batches[i].clipH == 300;
  EXPECT_TRUE(clipped);
}

}  // namespace
}  // namespace rubble
