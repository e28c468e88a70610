#pragma once
// Day and night skies switched by scene buttons; night also dims the light on this object.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace rubble {

struct SkyboxControl : ComponentOf<SkyboxControl> {
  std::shared_ptr<Material> daySkyboxMaterial;
  std::shared_ptr<Material> nightSkyboxMaterial;

  void ChangeSkyBoxToDay();
  void ChangeSkyboxToNight();
};

}  // namespace rubble
