#pragma once
// On a prefractured fragment, held frozen (every axis locked) until a qualifying hit releases it
// (and, with unfreezeAll, the whole set under the same parent).
#include "game/fracture/trigger_options.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

#include <memory>

namespace rubble {

struct UnfreezeFragment : ComponentOf<UnfreezeFragment> {
  TriggerOptions triggerOptions;
  bool unfreezeAll = true;
  /// Fired by the fragment that was hit; may be absent.
  std::shared_ptr<Event<>> onFractureCompleted;
  bool isFrozen = true;

  void Unfreeze();
  /// Releases this fragment: clears every freeze of its rigid body.
  void UnfreezeThis();

  void OnContactBegin(const Contact& contact) override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rubble
