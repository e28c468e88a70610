// Renders a small purchase panel on the CPU and saves it as ui_panel.png in the working
// directory (the build's test folder under ctest): a button, a bar filled to 37 %, the label
// "37 %" and the Chinese purchase prompt.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/software_sink.h"
#include "ui/ui_fixture.h"

namespace rubble {
namespace {

using UiScreenshot = test::UiFixture;

TEST_F(UiScreenshot, PanelWithButtonBarLabelAndChinesePrompt) {
  ui.SetScreenSize(1280, 720);
  SoftwareSink sink(1280, 720, Color(0.18f, 0.24f, 0.32f));
  ui.SetSink(&sink);

  Image& panel = Box(*canvas, "Panel", {0.5f, 0.5f}, {1100, 640}, {}, Color(0.95f, 0.93f, 0.88f));
  SceneObject& p = panel.Object();
  Text& prompt = Element(p, "Prompt", {0.5f, 0}, {1000, 120}, {0, 60}).AddComponent<Text>();
  prompt.text = "购买这个武器花费 300 金币？";
  prompt.fontSize = 64;
  prompt.alignment = TextAlign::MiddleCenter;
  prompt.color = Color(0.12f, 0.12f, 0.16f);

  Box(p, "BarBack", {0.5f, 0.5f}, {800, 60}, {-60, 0}, Color(0.25f, 0.25f, 0.28f));
  Image& fill = Box(p, "BarFill", {0.5f, 0.5f}, {800, 60}, {-60, 0}, Color(0.2f, 0.8f, 0.3f));
  fill.type = ImageType::Filled;
  fill.SetFillAmount(3.0f / 8.0f);
  Text& perc = Element(p, "Perc", {0.5f, 0.5f}, {200, 60}, {460, 0}).AddComponent<Text>();
  perc.text = std::to_string(static_cast<int>(fill.FillAmount() * 100)) + " %";
  perc.fontSize = 48;
  perc.alignment = TextAlign::MiddleLeft;
  perc.color = Color(0.12f, 0.12f, 0.16f);

  Image& button = Box(p, "Buy", {0.5f, 1}, {360, 120}, {0, -60}, Color(0.95f, 0.6f, 0.1f));
  button.Object().AddComponent<Button>();
  Text& label = Element(button.Object(), "Label", {0.5f, 0.5f}, {360, 120}).AddComponent<Text>();
  label.text = "OK";
  label.fontSize = 56;
  label.alignment = TextAlign::MiddleCenter;

  Frame();  // renders through the sink
  ASSERT_EQ(sink.Submits(), 1);
  EXPECT_TRUE(sink.SavePng("ui_panel.png"));
  EXPECT_EQ(perc.text, "37 %");

  // Bar: 800 units wide at scale 2/3 centred 60 units left of the middle.
  const float s = 2.0f / 3.0f, barLeft = 640 - (400 + 60) * s, barY = 360;
  auto near = [](Color a, Color b) { return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f; };
  EXPECT_TRUE(near(sink.Pixel(static_cast<int>(barLeft + 800 * s * 0.30f), static_cast<int>(barY)), Color(0.2f, 0.8f, 0.3f)));
  EXPECT_TRUE(near(sink.Pixel(static_cast<int>(barLeft + 800 * s * 0.45f), static_cast<int>(barY)), Color(0.25f, 0.25f, 0.28f)));
  EXPECT_TRUE(near(sink.Pixel(560, 470), Color(0.95f, 0.6f, 0.1f))) << "the button";
  // The prompt row has dark ink somewhere.
  int ink = 0;
  for (int x = 100; x < 1180; ++x)
    for (int y = 40 + 40; y < 40 + 120; ++y)
      if (sink.Pixel(x, y).r < 0.4f) ++ink;
  EXPECT_GT(ink, 2000);
}

}  // namespace
}  // namespace rubble
