#include "game/fracture/trigger_options.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/contact.h"

namespace rubble {

bool TriggerOptions::IsTagAllowed(std::string_view tag) const {
  return std::find(triggerAllowedTags.begin(), triggerAllowedTags.end(), tag) != triggerAllowedTags.end();
}

float CollisionForce(const Contact& contact) {
  // Without an engine the step is taken as 0.02 s, so an impulse of 3 gives 150 N; a step of zero
  // gives no force instead of a division by zero.
  const float step = Engine::HasCurrent() ? Engine::Current().GetTime().fixedDeltaTime : 0.02f;
  return step > 0 ? contact.impulse.Length() / step : 0.0f;
}

}  // namespace rubble
