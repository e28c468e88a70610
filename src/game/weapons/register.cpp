/*
 * Gives automation named access to the hand weapons' settings and counters, all as plain fields
 * with no ops, so a script acts on them by setting members or by sending input.
 */
#include "game/weapons/register.h"

#include "game/weapons/fire_gun.h"
#include "game/weapons/fire_gun_alt.h"
#include "game/weapons/fire_input.h"
#include "game/weapons/throw_ball.h"
#include "game/weapons/touch_drag.h"
#include "platform/core/reflection.h"

namespace rubble {

void RegisterWeaponsTypes() {
  // elapsedTime starts at 0.6, above the 0.5 s cooldown, so the first tap need not wait.
  Reflection::Register<FireGun>("FireGun")
      .Field("launcher", &FireGun::launcher)
      .Field("missileAttack", &FireGun::missileAttack)
      .Field("velocity", &FireGun::velocity)
      .Field("mass", &FireGun::mass)
      .Field("missiles", &FireGun::missiles)
      .Field("elapsedTime", &FireGun::elapsedTime);
  // pushed covers one frame while pushes adds up: one body held in the beam for three frames gives
  // 1 and 3.
  Reflection::Register<FireGunAlt>("FireGunAlt")
      .Field("barrelEnd", &FireGunAlt::barrelEnd)
      .Field("force", &FireGunAlt::force)
      .Field("hitRadius", &FireGunAlt::hitRadius)
      .Field("laserLine", &FireGunAlt::laserLine)
      .Field("triggerHeld", &FireGunAlt::triggerHeld)
      .Field("pushed", &FireGunAlt::pushed)
      .Field("pushes", &FireGunAlt::pushes);
  Reflection::Register<FireInput>("FireInput").Field("pointerDownTime", &FireInput::pointerDownTime);
  // A maxBalls of 0 is within the range but acts as 1, since Throw raises the limit to at least
  // one ball.
  Reflection::Register<ThrowBall>("ThrowBall")
      .Field("ball", &ThrowBall::ball)
      .Field("forceMultiplier", &ThrowBall::forceMultiplier)
      .Field("text", &ThrowBall::text)
      .Field("maxBalls", &ThrowBall::maxBalls, FieldRange{0, 1000})
      .Field("thrown", &ThrowBall::thrown);
  Reflection::Register<TouchDrag>("TouchDrag")
      .Field("Speed", &TouchDrag::Speed)
      .Field("Target", &TouchDrag::Target)
      .Field("_isPressed", &TouchDrag::_isPressed);
}

}  // namespace rubble
