#pragma once
// Sets the time scale to slowTime when created. The scale belongs to the scene that holds the
// component: when it goes (the scene unloads or the switch is destroyed) normal speed returns,
// so it never slows the next scene.
#include "platform/core/component.h"

namespace rubble {

struct SlowMotion : ComponentOf<SlowMotion> {
  float slowTime = 0.3f;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace rubble
