/*
 * Links a component to its object and to the current engine, which delivers the enable and disable
 * hooks and runs the routines that the component owns.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rubble {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return enabled && object && object->ActiveInHierarchy() && !destroyed; }

void Component::SetEnabled(bool on) {
  if (enabled == on) return;
  // Set before the engine is told, because ComponentBecameActive reads the flag and skips OnEnable
  // while it is false.
  enabled = on;
  // On an inactive object just the flag changes; the engine looks at it once the object becomes
  // active.
  if (!object || !object->ActiveInHierarchy() || destroyed) return;
  Engine& e = Engine::Current();
  if (on) {
    e.ComponentBecameActive(*this);
  } else {
    e.ComponentBecameInactive(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object || !object->ActiveInHierarchy() || destroyed) {
    Log::Warning("Routine not started: the object '" + (object ? object->Name() : std::string("?")) +
                 "' is inactive.");
    return {};
  }
  return Engine::Current().Routines().Start(this, routine.Release());
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().Routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().Routines().StopOwner(this, routineIds); }

}  // namespace rubble
