#pragma once
// An invisible marker: its renderer is switched off when it starts.
#include "platform/core/component.h"

namespace rubble {

struct Waypoint : ComponentOf<Waypoint> {
  void OnStart() override;
};

}  // namespace rubble
