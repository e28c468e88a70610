#pragma once
// The damage rule every projectile applies to what it touched: a building piece's Destruction
// (found on the piece's parent) takes the whole record; otherwise a car's CarHealth (found on
// the rigid body of the collider) takes the damage amount; anything else takes nothing.
#include "game/core/attack_info.h"
#include "platform/math/vec3.h"

namespace rubble {

struct Contact;

enum class HitResult { Nothing, Building, Car };

/// hitPoint is written into the record just before a building receives it.
HitResult DamageHitObject(const Contact& contact, AttackInfo& attackInfo, Vec3 hitPoint);
/// The first contact point, or fallback when the contact carries none.
Vec3 FirstContactPoint(const Contact& contact, Vec3 fallback);

}  // namespace rubble
