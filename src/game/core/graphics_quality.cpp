/*
 * Keeps the renderer's quality level in step with the settings store and lowers it when measured
 * frames run too long. GraphicsQualitySystem applies the stored level on a scene's first frame
 * with a renderer, then, if JudgeThisScene was called and the player has made no pick, collects
 * frame times and moves down one level per slow batch. Only the level that finally fits is stored,
 * marked automatic. QualitySetting writes through SetGraphicsQuality, which marks the level as the
 * player's and so ends the measuring.
 */
#include "game/core/graphics_quality.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

bool StoreReady() { return SettingsStore::HasCurrent(); }

// Out-of-range stored numbers are pulled to the nearest level: 7 reads as high, -1 as low.
RenderQuality FromInt(int v) { return static_cast<RenderQuality>(std::clamp(v, 0, 2)); }

void Apply(RenderQuality level) {
  if (Renderer* r = Renderer::Current()) r->SetQuality(level);
}

// Both keys are written together so that the automatic mark always belongs to the level beside it.
// Without a store the choice is dropped, though SetGraphicsQuality still applies it to the
// renderer.
void Store(RenderQuality level, bool automatic) {
  if (!StoreReady()) return;
  SettingsStore& s = SettingsStore::Current();
  s.SetInt(kGraphicsQualityKey, static_cast<int>(level));
  s.SetInt(kGraphicsQualityAutoKey, automatic ? 1 : 0);
}

}  // namespace

RenderQuality GetGraphicsQuality() {
  if (!StoreReady()) return RenderQuality::High;
  return FromInt(SettingsStore::Current().GetInt(kGraphicsQualityKey, static_cast<int>(RenderQuality::High)));
}

bool HasGraphicsQuality() { return StoreReady() && SettingsStore::Current().TryGetInt(kGraphicsQualityKey).has_value(); }

// A stored level without the automatic key counts as the player's, since the missing key reads as
// 0.
bool PlayerChoseGraphicsQuality() {
  return HasGraphicsQuality() && SettingsStore::Current().GetInt(kGraphicsQualityAutoKey, 0) != 1;
}

void SetGraphicsQuality(RenderQuality level) {
  Store(level, false);
  Apply(level);
}

void ApplyGraphicsQuality() { Apply(GetGraphicsQuality()); }

// The limit is 16.67 * 1.03, about 17.17 ms: a median of 17.0 keeps the level, while 20 turns high
// into medium. Low is returned unchanged however slow it is, which is what lets the measurement
// end.
RenderQuality NextQualityForFrameTime(RenderQuality current, double medianFrameMs) {
  if (medianFrameMs <= kTargetFrameMs * kFrameTolerance || current == RenderQuality::Low) return current;
  return static_cast<RenderQuality>(static_cast<int>(current) - 1);
}

void GraphicsQualitySystem::OnSceneUnloaded() {
  applied = false;
  judge = false;
  settled = false;
  framesInScene = 0;
  samples.clear();
}

void GraphicsQualitySystem::JudgeThisScene() {
  judge = true;
  settled = false;
  framesInScene = 0;
  samples.clear();
}

void GraphicsQualitySystem::BeginFrame() {
  Renderer* renderer = Renderer::Current();
  if (!renderer) return;
  if (!applied) {
    ApplyGraphicsQuality();
    applied = true;
  }
  if (!Judging() || PlayerChoseGraphicsQuality()) return;
  // Without an engine, or with a driven clock, the deltas are not real frame times, so nothing is
  // measured unless measureDrivenClock is set.
  if (!measureDrivenClock && (!Engine::HasCurrent() || Engine::Current().Driven() != nullptr)) return;
  // A frame under a full-screen ad draws little of the city: it says nothing about the level.
  if (Time::State().suspended) return;
  // Time::UnscaledDelta is the last frame's real duration (a driven clock reports its step).
  if (++framesInScene <= kWarmupFrames) return;
  samples.push_back(static_cast<double>(Time::UnscaledDelta()) * 1000.0);
  if (static_cast<int>(samples.size()) < kSampleFrames) return;
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  // With 90 samples this is the 46th smallest, so a few long hitches do not cost a level as they
  // could with an average.
  const double median = sorted[sorted.size() / 2];
  samples.clear();
  framesInScene = 0;  // the next level's frames start after a fresh warm-up
  const RenderQuality now = renderer->Quality();
  const RenderQuality next = NextQualityForFrameTime(now, median);
  // Reached when the level fits and also when it is already low; either way measuring stops for
  // this scene.
  if (next == now) {
    settled = true;
    Store(now, true);
    Log::Info("Graphics quality: " + std::string(QualityName(now)) + " (" + std::to_string(median) + " ms a frame)");
    return;
  }
  // The lower level is applied but not stored yet. If the scene unloads before a level settles,
  // the next scene starts again from the stored one.
  renderer->SetQuality(next);
}

void QualitySetting::OnEnable() { Show(); }

void QualitySetting::Set(RenderQuality level) {
  SetGraphicsQuality(level);
  Show();
}

void QualitySetting::Cycle() {
  const RenderQuality q = GetGraphicsQuality();
  // Levels count down 2, 1, 0, and low wraps to high instead of going to -1.
  Set(q == RenderQuality::Low ? RenderQuality::High : static_cast<RenderQuality>(static_cast<int>(q) - 1));
}

std::string QualitySetting::Current() const { return std::string(QualityName(GetGraphicsQuality())); }

void QualitySetting::Show() {
  if (Text* t = label.Get()) t->text = Current();
}

void RegisterGraphicsQualityTypes() {
  Reflection::Register<QualitySetting>("QualitySetting")
      .Field("label", &QualitySetting::label)
      .Value("quality", [](const QualitySetting& q) { return Json(q.Current()); })
      .Value("automatic", [](const QualitySetting&) -> Json {
        return StoreReady() && SettingsStore::Current().GetInt(kGraphicsQualityAutoKey, 0) == 1;
      })
      .Op("SetLow", &QualitySetting::SetLow)
      .Op("SetMedium", &QualitySetting::SetMedium)
      .Op("SetHigh", &QualitySetting::SetHigh)
      .Op("Cycle", &QualitySetting::Cycle);
}

}  // namespace rubble
