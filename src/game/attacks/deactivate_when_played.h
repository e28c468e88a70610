#pragma once
// For pooled effects (explosions, dust): once every particle effect on the object and its
// children has played out and no sound on it still plays, the object deactivates itself, which
// returns it to its pool. maxSeconds bounds the wait for effects that loop.
#include "platform/core/component.h"

namespace rubble {

struct DeactivateWhenPlayed : ComponentOf<DeactivateWhenPlayed> {
  float maxSeconds = 4;  ///< game seconds after which the object deactivates in any case
  float age = 0;         ///< game seconds since enabled

  void OnEnable() override;
  void OnFrame() override;

  /// True while a particle effect or a sound of the object (or its children) is still going.
  bool Playing() const;
};

}  // namespace rubble
