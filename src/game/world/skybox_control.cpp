/*
 * Swaps the skybox in the current render settings between two materials.
 */
#include "game/world/skybox_control.h"

#include "platform/core/scene_object.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace rubble {

void SkyboxControl::ChangeSkyBoxToDay() { RenderSettings::Current().skybox = daySkyboxMaterial; }

void SkyboxControl::ChangeSkyboxToNight() {
  RenderSettings::Current().skybox = nightSkyboxMaterial;
  // The light is optional: without one on this object, only the sky changes.
  if (auto* light = Object().GetComponent<Light>()) light->intensity = 0.5f;
}

}  // namespace rubble
