/*
 * Turns named bindings into calls: target object, component and operation are resolved through
 * reflection, then the operation runs on the component found.
 */
#include "game/world/scene_reactions.h"

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_object.h"

namespace rubble {

void Raise(const SceneReactions& reactions, const char* what) {
  // Copy: a reaction may change the list (or destroy its owner).
  const SceneReactions list = reactions;
  for (const ButtonBinding& b : list) {
    SceneObject* target = b.target.Get();
    // Each lookup hands null on to the next, so a missing target, component, type or operation
    // ends at the one warning below and the loop goes on.
    Component* c = target ? Reflection::FindOn(*target, b.component) : nullptr;
    const TypeInfo* t = c ? Reflection::Of(*c) : nullptr;
    const OperationInfo* op = t ? t->FindOperation(b.operation) : nullptr;
    if (!op) {
      Log::Warning(std::string(what) + ": no " + b.component + "." + b.operation + " to call");
      continue;
    }
    op->call(*c);
  }
}

}  // namespace rubble
