#pragma once
// A fragment that came to rest, held still (frozen on every axis) so that a pile of debris costs
// the physics world nothing, until a collision far harder than a neighbour's weight frees it.
#include "platform/core/component.h"

namespace rubble {

struct SettledFragment : ComponentOf<SettledFragment> {
  /// A collision frees it when its force (impulse / fixed step, N) exceeds this many times the
  /// fragment's weight.
  float releaseWeights = 20.0f;
  bool settled = false;

  /// Holds the fragment still.
  void Settle();
  /// Lets it move under physics again.
  void Release();

  void OnContactBegin(const Contact& contact) override;
};

}  // namespace rubble
