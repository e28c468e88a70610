/*
 * Turns the sky's day-night blend into window glow, lamp pools, ambient light and fog. The start
 * hook records each material's look before the first blend is applied; every frame then reads the
 * blend afresh and mixes from that record, so nothing accumulates, and the destroy hook writes the
 * record back. Ambient light and fog follow the raw blend, while windows and lamps follow a
 * narrower ramp inside it.
 */
#include "game/scenes/city/night_lights.h"

#include "platform/core/scene_object.h"
#include "platform/math/mathf.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace rubble {
namespace {

// Lights come on late in the dusk and go off early in the dawn, like the real ones.
float LightsOn(float blend) { return Clamp01((blend - 0.25f) / 0.5f); }

float SkyBlend(const std::shared_ptr<Material>& sky) {
  const Material* m = sky ? sky.get() : RenderSettings::Current().skybox.get();
  return m ? m->GetFloat("_CubemapTransition", 0.0f) : 0.0f;
}

}  // namespace

bool NightLights::LampsOn() const { return LightsOn(night) > 0; }

void NightLights::OnStart() {
  saved.clear();
  auto keep = [&](const std::shared_ptr<Material>& m) {
    if (!m) return;
    saved.push_back({m, m->GetColor("_EmissionColor", Color::Black()), m->GetColor(), m->IsKeywordEnabled("_EMISSION")});
  };
  for (const auto& w : windows) keep(w);
  keep(lampPool);
  Apply(SkyBlend(sky));
}

void NightLights::OnFrame() { Apply(SkyBlend(sky)); }

void NightLights::Apply(float blend) {
  night = Clamp01(blend);
  // The ramp is 0 up to a blend of 0.25 and 1 from 0.75 on: a blend of 0.4 gives (0.4 - 0.25) /
  // 0.5 = 0.3, so the pools get 0.3 of lampPoolAlpha.
  const float on = LightsOn(night);
  for (const auto& p : pools)
    if (SceneObject* o = p.Get(); o && o->ActiveSelf() != (on > 0)) o->SetActive(on > 0);
  for (const Saved& s : saved) {
    if (s.material == lampPool) {
      Color c = s.color;
      c.a = lampPoolAlpha * on;
      s.material->SetColor(c);
      continue;
    }
    s.material->EnableKeyword("_EMISSION");
    s.material->SetColor("_EmissionColor", Color::Lerp(s.emission, windowNight, on));
  }
  RenderSettings& rs = RenderSettings::Current();
  rs.ambientLight = Color::Lerp(dayAmbient, nightAmbient, night);
  rs.fogColor = Color::Lerp(dayFog, nightFog, night);
}

void NightLights::OnDestroy() {
  // The kit's materials are shared by every scene of the style: leave them as they were.
  for (const Saved& s : saved) {
    s.material->SetColor(s.color);
    s.material->SetColor("_EmissionColor", s.emission);
    // Apply turned the keyword on; a material that had it on at the start keeps it.
    if (!s.emissive) s.material->DisableKeyword("_EMISSION");
  }
  saved.clear();
}

}  // namespace rubble
