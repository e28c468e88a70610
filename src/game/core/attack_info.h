#pragma once
// The damage record every attacking component carries and hands to what it hits.
#include "platform/math/vec3.h"

namespace rubble {

struct AttackInfo {
  float damage = 0;        ///< hit points taken from the target by one hit
  float damageRadius = 0;  ///< world units around hitPoint that one hit affects
  Vec3 hitPoint{};         ///< world position of the hit, filled in just before the record is passed on

  AttackInfo() = default;
  AttackInfo(Vec3 hitPoint_, float damageRadius_, float damage_)
      : damage(damage_), damageRadius(damageRadius_), hitPoint(hitPoint_) {}
};

}  // namespace rubble
