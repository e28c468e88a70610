#pragma once
// Turns its object toward the last active object of a list of targets.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SceneObject;

struct LookAtTargets : ComponentOf<LookAtTargets> {
  std::vector<Handle<SceneObject>> targets;
  Handle<SceneObject> target;  ///< the current target; kept when none is active

  void OnFrame() override;
};

}  // namespace rubble
