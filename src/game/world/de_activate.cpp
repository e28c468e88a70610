/*
 * Waits in a routine, then deactivates the object it sits on.
 */
#include "game/world/de_activate.h"

#include "platform/core/scene_object.h"

namespace rubble {

Routine deActivate::HideLater() {
  co_await WaitSeconds(timeToDisable);
  Object().SetActive(false);
}

}  // namespace rubble
