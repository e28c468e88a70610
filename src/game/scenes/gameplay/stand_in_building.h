#pragma once
// A building without pieces: demolished by one call, it reports once to the level session.
#include "platform/core/component.h"

namespace rubble {

struct StandInBuilding : ComponentOf<StandInBuilding> {
  bool isDetroyed = false;

  /// Reports the demolition the first time; later calls do nothing.
  void Demolish();
};

}  // namespace rubble
