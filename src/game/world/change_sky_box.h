#pragma once
// The slow day-and-night cycle: the sky's blend value "_CubemapTransition" (0 day, 1 night) and
// the sun's intensity move together between day (0, 1.0) and night (1, 0.3), one half cycle
// every `timeDelay` seconds of game time. The sun's intensity is stored under "LightInten"
// every frame and read when the cycle starts, so the light carries on across scenes and runs.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class Light;
class Material;

inline constexpr const char* kLightIntenKey = "LightInten";

struct ChangeSkyBox : ComponentOf<ChangeSkyBox> {
  std::shared_ptr<Material> skyBox;  ///< sky material with "_CubemapTransition"
  Handle<Light> dirLight;            ///< the sun
  float timeDelay = 60;              ///< seconds (game time) of one half cycle
  bool isIncreasing = true;          ///< the first half cycle heads for night (1.0)

  void OnStart() override;

 private:
  Routine Cycle();
  void Apply(float sky, float light);
};

}  // namespace rubble
