#pragma once
// A list of scene-bound reactions: operations of registered components that a designer names
// in the scene (the same records a button keeps). Raising it calls each in order.
#include <vector>

#include "platform/ui/button.h"

namespace rubble {

using SceneReactions = std::vector<ButtonBinding>;

/// Calls every reaction whose target, component and operation exist; warns about the others.
void Raise(const SceneReactions& reactions, const char* what);

}  // namespace rubble
