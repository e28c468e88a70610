#pragma once
// Settings of the particle effects and trails the attacks and buildings show. Each function
// configures a component in place, so scenes build their effect templates from these.
#include "platform/math/color.h"

namespace rubble {
class ParticleSystem;
class TrailRenderer;
}

namespace rubble::content {

/// Short puff of dust at a projectile's contact point (plays once, about 1.5 s).
void ConfigureImpactDust(ParticleSystem& ps);
/// Fire ball and sparks (plays once, about 1 s).
void ConfigureExplosion(ParticleSystem& ps);
/// Flames on a burning car (loops while shown).
void ConfigureCarFire(ParticleSystem& ps);
/// Large dust cloud when a whole building breaks (plays once, about 3 s).
void ConfigureBreakDust(ParticleSystem& ps);
/// Puffs of dust where a piece breaks into chunks: no bursts of its own, the debris pool emits
/// them where it needs them (world space).
void ConfigureDebrisDust(ParticleSystem& ps);
/// The slow, wide cloud rolling out from the foot of a collapsing building (emitted on demand).
void ConfigureCollapsePlume(ParticleSystem& ps);
/// Glowing streak behind a missile or meteor.
void ConfigureTrail(TrailRenderer& trail, Color color, float width);

}  // namespace rubble::content
