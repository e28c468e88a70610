#include "game/world/register.h"

#include "game/world/change_sky_box.h"
#include "platform/core/reflection.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace rubble {

void RegisterWorldTypes() {
  Reflection::Register<ChangeSkyBox>("ChangeSkyBox")
      .Value("skyBox", [](const ChangeSkyBox& c) { return c.skyBox ? Json(c.skyBox->Name()) : Json(nullptr); })
      .Value("skyValue", [](const ChangeSkyBox& c) { return c.skyBox ? Json(c.skyBox->GetFloat("_CubemapTransition", 0.0f)) : Json(nullptr); })
      .Value("lightIntensity", [](const ChangeSkyBox& c) { return c.dirLight ? Json(c.dirLight->intensity) : Json(nullptr); })
      .Field("timeDelay", &ChangeSkyBox::timeDelay)
      .Field("isIncreasing", &ChangeSkyBox::isIncreasing);
}

}  // namespace rubble
