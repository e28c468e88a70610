#pragma once
// Hides its object timeToDisable seconds (game time) after each time it is shown.
#include "platform/core/component.h"

namespace rubble {

struct deActivate : ComponentOf<deActivate> {
  float timeToDisable = 3;

  void OnEnable() override { StartRoutine(HideLater()); }

 private:
  Routine HideLater();
};

}  // namespace rubble
