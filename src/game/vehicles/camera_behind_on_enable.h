#pragma once
// Puts an orbit camera behind its followed object, on the middle ring, each time the camera's
// object is shown, and places it there at once so the first drawn frame already shows the
// vehicle. The orbit camera itself keeps its angle in the world, so without this a vehicle
// placed facing another way would start with the camera in front of it.
#include "platform/core/component.h"

namespace rubble {

struct CameraBehindOnEnable : ComponentOf<CameraBehindOnEnable> {
  void OnEnable() override;
};

}  // namespace rubble
