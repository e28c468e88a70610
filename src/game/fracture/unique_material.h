#pragma once
// Gives its object its own copy of its renderer's material when it starts, so changing it (a
// slice highlight, a colour) changes only this object.
#include "platform/core/component.h"

namespace rubble {

struct UniqueMaterial : ComponentOf<UniqueMaterial> {
  void OnStart() override;
};

}  // namespace rubble
