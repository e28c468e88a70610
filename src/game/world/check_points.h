#pragma once
// A checkpoint chain: one checkpoint shows at a time; the player passing it shows the next,
// and after the last the goal (Target) appears. Each collection plays the collect sound.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

struct CheckPointsManager : ComponentOf<CheckPointsManager> {
  std::vector<Handle<SceneObject>> checkPoints;
  Handle<SceneObject> Target;
  int count = 0;

  void OnStart() override;
  void CheckpointCollected();
};

/// A checkpoint of the chain (a child of the manager's object).
struct CheckPoint : ComponentOf<CheckPoint> {
  void OnTriggerEnter(Collider& other) override;
  /// The player passed: tells the manager and hides.
  void Collect();
};

}  // namespace rubble
