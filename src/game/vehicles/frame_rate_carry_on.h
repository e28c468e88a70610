#pragma once
// The city's frame-rate readout belongs to its free camera, which is hidden while a vehicle is
// driven, so the readout froze at its last value. A vehicle's camera carries this: each frame
// the free camera does not run, it runs the readout's step in its place.
#include "platform/core/component.h"

namespace rubble {

struct FrameRateCarryOn : ComponentOf<FrameRateCarryOn> {
  int framesCarried = 0;  ///< frames this stood in for the free camera

  void OnFrame() override;
};

}  // namespace rubble
