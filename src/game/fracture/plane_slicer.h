#pragma once
// An interactive cutting plane: Q and E turn it about its forward axis, left Shift cuts every
// object with a Slice that a box sweep along the plane's forward direction meets, and objects
// inside its trigger volume show where the cut would go (materials named "HighlightSlice...").
#include "platform/core/component.h"

namespace rubble {

struct PlaneSlicer : ComponentOf<PlaneSlicer> {
  float RotationSensitivity = 1.0f;  ///< degrees per frame while Q or E is held

  void OnFrame() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// The sweep and the cut that left Shift starts.
  void SliceNow();
};

}  // namespace rubble
