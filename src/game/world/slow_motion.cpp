/*
 * Ties the global time scale to the lifetime of a component.
 */
#include "game/world/slow_motion.h"

#include "platform/core/time.h"

namespace rubble {

void SlowMotion::OnCreate() { Time::SetScale(slowTime); }

void SlowMotion::OnDestroy() { Time::SetScale(1); }

}  // namespace rubble
