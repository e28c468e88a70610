#pragma once
// The on-screen fire button of the driving controls. The vehicles are copies made when the
// player first chooses one, so the button reaches the weapon through the launcher: it fires
// the gun of whichever copy is being driven.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

struct TankandRPG;

struct VehicleFireButton : ComponentOf<VehicleFireButton> {
  Handle<TankandRPG> launcher;

  /// Button handler: one shot of the driven vehicle's gun (when it is ready).
  void Fire();
};

}  // namespace rubble
