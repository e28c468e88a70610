// One UI frame: lay out and draw 200 widgets (100 images, some filled, and 100 text labels,
// ten of which change their text every frame) into the draw list.
#include <ctime>
#include <string>

#include "goal.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace rubble;

void BM_UiFrame(benchmark::State& state) {
  Engine engine;
  UiSystem& ui = UiSystem::Ensure();
  ui.SetScreenSize(1920, 1080);
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  std::vector<Text*> labels;
  for (int i = 0; i < 100; ++i) {
    // A 10 x 10 grid filled row by row: i = 37 lands at x = 7 * 190 + 10 = 1340, y = 3 * 105 + 10
    // = 325. Cells of 180 x 95 leave 10 px gaps, and the last one ends at 1900 x 1050, inside the
    // screen.
    const float x = static_cast<float>((i % 10) * 190 + 10), y = static_cast<float>((i / 10) * 105 + 10);
    SceneObject& cell = engine.CreateObject("Cell" + std::to_string(i), &canvas);
    cell.AddComponent<RectTransform>().Place({0, 0}, {180, 95}, {x, y});
    Image& img = cell.AddComponent<Image>();
    img.color = Color(0.2f, 0.3f, 0.4f);
    // 34 cells are filled, split evenly by parity: i = 6 is horizontal, i = 9 radial.
    if (i % 3 == 0) {
      img.type = ImageType::Filled;
      img.fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
      img.SetFillAmount(0.37f);
    }
    if (i % 5 == 0) cell.AddComponent<Button>();
    SceneObject& label = engine.CreateObject("Label", &cell);
    label.AddComponent<RectTransform>().Stretch();
    Text& t = label.AddComponent<Text>();
    // Every fourth label mixes Chinese and Latin glyphs: i = 4 shows a price of 40, i = 5 shows
    // "Level 6".
    t.text = i % 4 == 0 ? "购买 " + std::to_string(i * 10) + " 金币" : "Level " + std::to_string(i + 1);
    t.fontSize = 28;
    t.alignment = TextAlign::MiddleCenter;
    labels.push_back(&t);
  }
  ui.BuildDrawList();  // warm the glyph atlas
  int frame = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    ++frame;
    const std::clock_t start = std::clock();
    // The window of ten labels moves on each frame: frame 1 rewrites 10 to 19, frame 10 wraps to 0
    // to 9. A label comes round again after ten frames with a different number, so its text really
    // changes.
    for (int k = 0; k < 10; ++k)
      labels[static_cast<std::size_t>((frame * 10 + k) % 100)]->text = std::to_string(frame % 100) + " %";
    const UiDrawList& list = ui.BuildDrawList();
    benchmark::DoNotOptimize(list.count);
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  // With no iterations there is no mean to take, and no goal is reported.
  if (state.iterations() > 0) {
    const double ms = cpuSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = ms;
    rubble::bench::Goal("ui.frame_ms", ms, "ms");
  }
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

RUBBLE_BENCH_MAIN()
