/*
 * Writes fixed values into the particle system or trail it is handed and keeps no state of its
 * own. Only the fields listed are assigned, so a component that was configured before keeps its
 * other settings: ConfigureCarFire, for one, leaves bursts as it finds them. One-shot effects
 * start from a burst at time 0, the car fire lives on a steady rate, and the two on-demand clouds
 * set neither and wait for an outside emit. The dust clouds read their material from ToonAssets
 * during the call.
 */
#include "content/effects.h"

#include "content/toon_assets.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace rubble::content {

void ConfigureImpactDust(ParticleSystem& ps) {
  ps.duration = 1.0f;
  ps.looping = false;
  ps.playOnAwake = true;
  ps.startLifetime = {0.8f, 1.6f};
  ps.startSpeed = {3.0f, 9.0f};
  ps.startSize = {3.0f, 6.0f};
  ps.startColor = {0.86f, 0.80f, 0.70f, 0.9f};
  ps.startColor2 = {0.62f, 0.58f, 0.52f, 0.9f};
  ps.gravityModifier = 0.15f;
  ps.rateOverTime = 0;
  // With rateOverTime at 0 this burst is the whole effect: 28 particles at once, well under the
  // cap of 64.
  ps.bursts = {{0.0f, 28}};
  ps.shape = ParticleShape::Cone;
  ps.shapeAngle = 55;
  ps.shapeRadius = 1.0f;
  ps.sizeOverLifetimeStart = 0.6f;
  ps.sizeOverLifetimeEnd = 1.8f;
  ps.colorOverLifetimeEnd = {1, 1, 1, 0};
  ps.drag = 1.5f;
  ps.maxParticles = 64;
  ps.material = ToonAssets::Get().dust;
}

void ConfigureExplosion(ParticleSystem& ps) {
  ps.duration = 0.8f;
  ps.looping = false;
  ps.playOnAwake = true;
  ps.startLifetime = {0.35f, 0.9f};
  ps.startSpeed = {4.0f, 14.0f};
  ps.startSize = {1.5f, 4.0f};
  ps.startColor = {1.0f, 0.78f, 0.30f, 1};
  ps.startColor2 = {1.0f, 0.38f, 0.10f, 1};
  // Negative gravity makes the fire drift upwards, where the impact dust sinks.
  ps.gravityModifier = -0.1f;
  ps.rateOverTime = 0;
  ps.bursts = {{0.0f, 40}};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.8f;
  ps.sizeOverLifetimeStart = 0.7f;
  ps.sizeOverLifetimeEnd = 1.6f;
  ps.colorOverLifetimeEnd = {0.6f, 0.2f, 0.1f, 0};
  ps.drag = 2.5f;
  ps.maxParticles = 80;
  ps.material = nullptr;  // built-in additive
}

void ConfigureCarFire(ParticleSystem& ps) {
  ps.duration = 1.0f;
  ps.looping = true;
  ps.playOnAwake = true;
  ps.startLifetime = {0.5f, 1.0f};
  ps.startSpeed = {1.5f, 3.5f};
  ps.startSize = {0.6f, 1.4f};
  ps.startColor = {1.0f, 0.70f, 0.20f, 1};
  ps.startColor2 = {1.0f, 0.30f, 0.05f, 1};
  ps.gravityModifier = -0.2f;
  // At 40 per second and a lifetime of at most 1 s, about 40 flames are alive together, half of
  // maxParticles, so the cap does not thin the fire.
  ps.rateOverTime = 40;
  ps.shape = ParticleShape::Cone;
  ps.shapeAngle = 15;
  ps.shapeRadius = 0.7f;
  ps.sizeOverLifetimeEnd = 0.2f;
  ps.colorOverLifetimeEnd = {0.5f, 0.1f, 0.0f, 0};
  ps.maxParticles = 80;
  ps.material = nullptr;
}

void ConfigureBreakDust(ParticleSystem& ps) {
  ps.duration = 2.0f;
  ps.looping = false;
  ps.playOnAwake = true;
  ps.startLifetime = {2.0f, 3.5f};
  ps.startSpeed = {3.0f, 9.0f};
  ps.startSize = {4.0f, 8.0f};
  ps.startColor = {0.84f, 0.78f, 0.68f, 0.85f};
  ps.startColor2 = {0.66f, 0.62f, 0.56f, 0.85f};
  ps.gravityModifier = 0.05f;
  ps.rateOverTime = 20;
  // Burst and rate add up: 45 at once plus 20 per second over 2 s is about 85, below the cap of
  // 160. The last ones start near 2 s and can live 3.5 s more.
  ps.bursts = {{0.0f, 45}};
  ps.shape = ParticleShape::Hemisphere;
  ps.shapeRadius = 6.0f;
  ps.sizeOverLifetimeStart = 0.5f;
  ps.sizeOverLifetimeEnd = 1.6f;
  ps.colorOverLifetimeEnd = {1, 1, 1, 0};
  ps.drag = 1.2f;
  ps.maxParticles = 160;
  ps.material = ToonAssets::Get().dust;
}

void ConfigureDebrisDust(ParticleSystem& ps) {
  ps.duration = 1.0f;
  ps.looping = false;
  ps.playOnAwake = false;
  ps.startLifetime = {0.9f, 1.8f};
  ps.startSpeed = {1.0f, 3.5f};
  ps.startSize = {1.6f, 3.4f};
  ps.startColor = {0.82f, 0.77f, 0.68f, 0.75f};
  ps.startColor2 = {0.60f, 0.57f, 0.52f, 0.75f};
  ps.startColorRandom = true;
  ps.gravityModifier = 0.02f;
  ps.rateOverTime = 0;
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 1.2f;
  ps.sizeOverLifetimeStart = 0.6f;
  ps.sizeOverLifetimeEnd = 1.9f;
  ps.colorOverLifetimeEnd = {1, 1, 1, 0};
  ps.drag = 2.0f;
  // Overlapping puffs emitted through the same system share this cap.
  ps.maxParticles = 400;
  // World space leaves earlier puffs where they are when the emitter moves to the next spot.
  ps.simulationSpace = SimulationSpace::World;
  ps.material = ToonAssets::Get().dust;
}

void ConfigureCollapsePlume(ParticleSystem& ps) {
  ps.duration = 1.0f;
  ps.looping = false;
  ps.playOnAwake = false;
  ps.startLifetime = {3.0f, 5.0f};
  ps.startSpeed = {2.0f, 6.0f};
  ps.startSize = {6.0f, 11.0f};
  ps.startColor = {0.80f, 0.75f, 0.66f, 0.8f};
  ps.startColor2 = {0.62f, 0.59f, 0.54f, 0.8f};
  ps.startColorRandom = true;
  ps.gravityModifier = -0.01f;
  ps.rateOverTime = 0;
  ps.shape = ParticleShape::Hemisphere;
  ps.shapeRadius = 9.0f;
  ps.sizeOverLifetimeStart = 0.5f;
  ps.sizeOverLifetimeEnd = 2.0f;
  ps.colorOverLifetimeEnd = {1, 1, 1, 0};
  ps.drag = 0.9f;
  ps.maxParticles = 160;
  ps.simulationSpace = SimulationSpace::World;
  ps.material = ToonAssets::Get().dust;
}

void ConfigureTrail(TrailRenderer& trail, Color color, float width) {
  trail.time = 1.0f;
  trail.startWidth = width;
  trail.endWidth = 0.0f;
  trail.startColor = color;
  // Same colour with alpha 0, so the tail fades without changing hue.
  trail.endColor = {color.r, color.g, color.b, 0};
  trail.minVertexDistance = 0.5f;
  trail.material = nullptr;  // built-in additive
}

}  // namespace rubble::content
