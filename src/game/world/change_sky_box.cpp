/*
 * Runs one endless routine that moves the sky blend and the light between two ends. Cycle works
 * out each frame's pair; Apply writes it to the light, the settings store and the material,
 * skipping whichever is absent. The starting light comes from the store, the starting blend from
 * the material.
 */
#include "game/world/change_sky_box.h"

#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

constexpr const char* kBlend = "_CubemapTransition";

float StoredLight() {
  return SettingsStore::HasCurrent() ? SettingsStore::Current().GetFloat(kLightIntenKey, 1.0f) : 1.0f;
}

}  // namespace

void ChangeSkyBox::OnStart() { StartRoutine(Cycle()); }

void ChangeSkyBox::Apply(float sky, float light) {
  if (Light* sun = dirLight.Get()) sun->intensity = light;
  if (SettingsStore::HasCurrent()) SettingsStore::Current().SetFloat(kLightIntenKey, light);
  if (skyBox) skyBox->SetFloat(kBlend, sky);
}

Routine ChangeSkyBox::Cycle() {
  float startSky = skyBox ? skyBox->GetFloat(kBlend, 0.0f) : 0.0f;
  float startLight = StoredLight();
  float targetSky = isIncreasing ? 1.0f : 0.0f;
  float targetLight = isIncreasing ? 0.3f : 1.0f;
  double startTime = Time::Now();
  for (;;) {
    const double elapsed = Time::Now() - startTime;
    // A zero or negative delay fails this test, so the division below never sees one. With a delay
    // of 60, 15 s elapsed gives f = 0.25: from full day to night that is blend 0.25 and light
    // 0.825.
    if (elapsed < timeDelay) {
      const float f = static_cast<float>(elapsed / timeDelay);
      Apply(Lerp(startSky, targetSky, f), Lerp(startLight, targetLight, f));
    } else {
      Apply(targetSky, targetLight);
      // The end just reached becomes the next start, so the following half cycle runs back the way
      // it came.
      std::swap(startSky, targetSky);
      std::swap(startLight, targetLight);
      if (targetSky == 1.0f) isIncreasing = true;
      if (targetSky == 0.0f) isIncreasing = false;
      startTime = Time::Now();
    }
    // Every pass waits a frame, so a zero or negative delay flips once per frame instead of
    // spinning inside one.
    co_await NextFrame();
  }
}

}  // namespace rubble
