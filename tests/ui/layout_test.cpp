/*
 * Places elements on a canvas, runs the layout and compares the resulting pixel rectangles with
 * values worked out by hand. Rectangles are read after Layout() has run, so it is called again
 * after each change of screen size, scale or rotation. The last test reads the draw list instead
 * and uses colours to identify what was drawn and in which order.
 */
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace rubble {
namespace {

using test::UiFixture;
using UiLayout = UiFixture;

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.w, w, 0.01f);
  EXPECT_NEAR(r.h, h, 0.01f);
}

TEST_F(UiLayout, AnchoredRectanglesAtTwoResolutions) {
  SceneObject& topLeft = Element(*canvas, "TopLeft", {0, 0}, {200, 100}, {20, 30});
  // Anchor (1, 1) is the bottom-right corner, and the negative offset moves the element inwards.
  // Its left edge is 10 + 300 = 310 units from the right side of the screen.
  SceneObject& bottomRight = Element(*canvas, "BottomRight", {1, 1}, {300, 150}, {-10, -10});
  SceneObject& centre = Element(*canvas, "Centre", {0.5f, 0.5f}, {400, 200});
  SceneObject& bar = engine.CreateObject("Bar", canvas);  // stretched across the top with margins
  auto& rt = bar.AddComponent<RectTransform>();
  // The anchors span the parent's full width, so the size is added to that width: 1920 - 100 =
  // 1820, starting at 50.
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {-100, 80};  // 50 units in from each side
  SceneObject& child = Element(centre, "Child", {1, 0}, {50, 50});  // in the parent's top-right corner

  struct Case {
    int w, h;
    float s;  // expected pixels per reference unit
  };
  // Both screens have the same shape, so width and height agree on the scale: 1280 / 1920 and 720
  // / 1080 are both 2/3. The 200-unit element is then about 133 pixels wide.
  for (const Case c : {Case{1920, 1080, 1.0f}, Case{1280, 720, 2.0f / 3.0f}}) {
    SCOPED_TRACE(c.w);
    ui.SetScreenSize(c.w, c.h);
    ui.Layout();
    const float s = c.s, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    ExpectRect(ui.ScreenRect(topLeft), 20 * s, 30 * s, 200 * s, 100 * s);
    ExpectRect(ui.ScreenRect(bottomRight), W - 310 * s, H - 160 * s, 300 * s, 150 * s);
    ExpectRect(ui.ScreenRect(centre), W / 2 - 200 * s, H / 2 - 100 * s, 400 * s, 200 * s);
    ExpectRect(ui.ScreenRect(bar), 50 * s, 0, W - 100 * s, 80 * s);
    ExpectRect(ui.ScreenRect(child), W / 2 + 200 * s - 50 * s, H / 2 - 100 * s, 50 * s, 50 * s);
  }
}

TEST_F(UiLayout, WideScreenBlendsWidthAndHeight) {
  ui.SetScreenSize(2400, 1080);  // 2.22:1 phone; width ratio 1.25, height ratio 1
  SceneObject& e = Element(*canvas, "E", {0, 0}, {100, 100});
  ui.Layout();
  // By default both ratios count equally, through their geometric mean: the square root of 1.25 *
  // 1 is about 1.118, giving 111.8 pixels.
  EXPECT_NEAR(ui.ScreenRect(e).w, 100 * std::sqrt(1.25f), 0.01f);
  // At 1 only the height ratio counts, and that is exactly 1 here.
  canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1;
  ui.Layout();
  EXPECT_NEAR(ui.ScreenRect(e).w, 100, 0.01f);
}

TEST_F(UiLayout, ScaleAndRotationTurnAboutThePivot) {
  SceneObject& e = Element(*canvas, "E", {0.5f, 0.5f}, {100, 50});
  // Scaling turns 100 by 50 into 120 by 60 around the fixed centre, so the corner moves to (900,
  // 510).
  e.GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
  ui.Layout();
  ExpectRect(ui.ScreenRect(e), 960 - 60, 540 - 30, 120, 60);
  // Back to normal size, so that the next check sees the rotation alone.
  e.GetTransform().SetLocalScale({1, 1, 1});
  e.GetTransform().SetLocalEulerAngles({0, 0, 90});
  ui.Layout();
  // A quarter turn swaps width and height, and the rectangle around it starts at (935, 490).
  ExpectRect(ui.ScreenRect(e), 960 - 25, 540 - 50, 50, 100);
}

// Draw order is hierarchy order: a parent before its children, siblings in order, canvases by
// sort order. Hidden panels and disabled graphics are not drawn.
TEST_F(UiLayout, DrawOrderFollowsTheHierarchyAndActivation) {
  Image& back = Box(*canvas, "Back", {0, 0}, {10, 10}, {}, Color(1, 0, 0));
  Box(back.Object(), "Front", {0, 0}, {10, 10}, {}, Color(0, 1, 0));
  Image& panelImage = Box(*canvas, "Panel", {0, 0}, {10, 10}, {}, Color(0, 0, 1));
  SceneObject& other = engine.CreateObject("Overlay");
  // This canvas is created last but has the lower sort order, so its yellow box must be drawn
  // first.
  other.AddComponent<Canvas>().sortOrder = -1;
  Box(other, "Under", {0, 0}, {10, 10}, {}, Color(1, 1, 0));

  auto colours = [&] {
    // Collects one colour per box: each is two triangles, hence steps of six vertices.
    std::vector<Color> out;
    const UiDrawList& list = ui.BuildDrawList();
    for (std::size_t b = 0; b < list.count; ++b)
      for (std::size_t v = 0; v < list.batches[b].vertices.size(); v += 6) out.push_back(list.batches[b].vertices[v].color);
    return out;
  };
  EXPECT_EQ(colours(), (std::vector<Color>{Color(1, 1, 0), Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)}));
  // Deactivating the object also hides its child "Front", while disabling the panel's image
  // affects that graphic. Only the yellow box on the other canvas is left.
  back.Object().SetActive(false);
  panelImage.SetEnabled(false);
  EXPECT_EQ(colours(), (std::vector<Color>{Color(1, 1, 0)}));
}

}  // namespace
}  // namespace rubble
