#pragma once
// The graphics quality setting (low, medium, high): kept in the settings store under
// "GraphicsQuality" (0 low, 1 medium, 2 high) and applied to the renderer. Until the player picks
// one, the game measures its own frame time and steps down from high while a frame takes longer
// than kTargetFrameMs, then stores the level it settled on (marked as chosen automatically).
// It is judged only where it matters, in the cities: a front-end scene is far cheaper to draw and
// would settle on a level the cities cannot keep up. Each city load judges the automatic level
// again (it only ever steps down), so a level settled elsewhere by an older build is corrected.
//
// A settings panel shows it with a QualitySetting component (a label and three press handlers)
// or calls the functions below.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/render/render_quality.h"

namespace rubble {

struct Text;

inline constexpr const char* kGraphicsQualityKey = "GraphicsQuality";
/// 1 when the stored level was picked by the frame-time measurement, 0 when by the player.
inline constexpr const char* kGraphicsQualityAutoKey = "GraphicsQualityAuto";
/// Frame time the automatic choice aims for, milliseconds (60 frames a second).
inline constexpr double kTargetFrameMs = 1000.0 / 60.0;
/// A frame this much longer than the target still counts as fitting: with vsync a frame that
/// fits lasts one refresh give or take the timer's jitter, which must not cost a level (one that
/// does not fit waits for the next refresh and measures twice the target). Without vsync the
/// measure is the work itself, and 3 % over is still about sixty frames a second.
inline constexpr double kFrameTolerance = 1.03;

/// The stored level, or high when none is stored yet.
RenderQuality GetGraphicsQuality();
/// True once a level is stored (by the player or by the measurement).
bool HasGraphicsQuality();
/// True when the stored level is the player's own pick (never measured over).
bool PlayerChoseGraphicsQuality();
/// Stores the player's level and applies it to the current renderer now.
void SetGraphicsQuality(RenderQuality level);
/// Applies the stored level (or high) to the current renderer, if there is one.
void ApplyGraphicsQuality();
/// The automatic choice: the level to try next after a measured median frame time at level
/// `current`; returns current when it is fast enough or already the lowest.
RenderQuality NextQualityForFrameTime(RenderQuality current, double medianFrameMs);

/// Engine system: applies the stored level and, unless the player picked one, measures real frame
/// times in scenes that ask for it (skipping their first frames and any frame with the game
/// suspended under a full-screen ad) and steps the level down until frames fit.
class GraphicsQualitySystem : public EngineSystem {
 public:
  static constexpr int kWarmupFrames = 30;   ///< frames of each scene not measured (loading, uploads)
  static constexpr int kSampleFrames = 90;   ///< frames per measurement

  /// Measure under a driven clock too. Only tests set this: a headless run (driven clock, null or
  /// offscreen renderer) would otherwise store its made-up frame times as the player's level.
  bool measureDrivenClock = false;

  void BeginFrame() override;
  /// Each scene applies the stored level anew (the player may have changed it in a menu) and is
  /// not judged unless it asks.
  void OnSceneUnloaded() override;
  /// The scene being built is one whose frames judge the level (a city): measure it.
  void JudgeThisScene();
  bool Judging() const { return judge && !settled; }

  /// Frame times (ms) of the running measurement, for tests.
  const std::vector<double>& Samples() const { return samples; }

 private:
  int framesInScene = 0;
  std::vector<double> samples;
  bool applied = false;
  bool judge = false;    // this scene asked to be measured
  bool settled = false;  // and the level it runs at fits (or is the lowest)
};

/// The settings panel's control: shows the level's name in `label` and sets it from buttons.
struct QualitySetting : ComponentOf<QualitySetting> {
  Handle<Text> label;  ///< shows "low", "medium" or "high"; may be empty

  void SetLow() { Set(RenderQuality::Low); }
  void SetMedium() { Set(RenderQuality::Medium); }
  void SetHigh() { Set(RenderQuality::High); }
  /// high -> medium -> low -> high (one button that cycles).
  void Cycle();
  /// The stored level's name.
  std::string Current() const;

  void OnEnable() override;

 private:
  void Set(RenderQuality level);
  void Show();
};

/// Registers QualitySetting for automation.
void RegisterGraphicsQualityTypes();

}  // namespace rubble
