/*
 * Keeps living particles in one packed array and advances them in Simulate, which OnFrame calls
 * with the frame time. A step first ages, moves and drops particles, then walks the emission cycle
 * and calls Emit for the steady rate and for due bursts, so new particles do not move until the
 * next step. Play rewinds the cycle only if the system was stopped, and stopping emission lets
 * living particles finish unless they are cleared.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

// The low bit is forced on because xorshift started at zero would return zero forever.
ParticleSystem::ParticleSystem() : rng(Random::Next() | 1u) {}

// Copies settings only: particles, play state and cycle position start fresh, and the new seed
// gives the copy its own random stream. A new setting must be added to this list by hand or copies
// will lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ComponentOf<ParticleSystem>(o), detail::Registered<ParticleSystem>(o), duration(o.duration),
      looping(o.looping), playOnAwake(o.playOnAwake), startLifetime(o.startLifetime), startSpeed(o.startSpeed),
      startSize(o.startSize), startColor(o.startColor), startColor2(o.startColor2), startColorRandom(o.startColorRandom),
      gravityModifier(o.gravityModifier), maxParticles(o.maxParticles), simulationSpace(o.simulationSpace),
      rateOverTime(o.rateOverTime), bursts(o.bursts), shape(o.shape), shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius), sizeOverLifetimeStart(o.sizeOverLifetimeStart),
      sizeOverLifetimeEnd(o.sizeOverLifetimeEnd), colorOverLifetimeStart(o.colorOverLifetimeStart),
      colorOverLifetimeEnd(o.colorOverLifetimeEnd), drag(o.drag), material(o.material),
      rng(Random::Next() | 1u) {}

float ParticleSystem::Rand01() {
  // xorshift32: each system has its own stream so effects do not disturb game randomness.
  rng ^= rng << 13;
  rng ^= rng >> 17;
  rng ^= rng << 5;
  // The top 24 bits fit a float exactly; dividing by 2^24 - 1 gives 0 to 1 with both ends
  // included.
  return static_cast<float>(rng >> 8) / 16777215.0f;
}

void ParticleSystem::Play() {
  if (!playing) {
    // Simulate walks bursts forward with nextBurst and stops at the first one not yet due, so they
    // must be in time order.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    cycleTime = 0.0f;
    emitAccumulator = 0.0f;
    nextBurst = 0;
  }
  playing = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
  playing = false;
  if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit the particle is dropped, not queued for later.
  if (static_cast<int>(particles.size()) >= maxParticles) return;
  auto pick = [this](const RandomRange& r) { return r.min + (r.max - r.min) * Rand01(); };
  Vec3 dir, pos;
  switch (shape) {
    case ParticleShape::Point:
      dir = Vec3{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1}.Normalized();
      break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      // A uniform z with a uniform angle spreads directions evenly over the sphere; the cube root
      // below spreads start points evenly through its volume.
      const float z = Rand01() * 2 - 1, a = Rand01() * 2 * kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {r * std::cos(a), r * std::sin(a), z};
      if (shape == ParticleShape::Hemisphere) dir.z = std::fabs(dir.z);
      pos = dir * (shapeRadius * std::cbrt(Rand01()));
      break;
    }
    case ParticleShape::Cone: {
      // The square root keeps points from crowding at the centre of the disc.
      const float a = Rand01() * 2 * kPi, d = std::sqrt(Rand01());
      const Vec3 radial{std::cos(a) * d, std::sin(a) * d, 0};
      pos = radial * shapeRadius;
      const float spread = std::tan(Clamp(shapeAngle, 0.0f, 89.0f) * kDegToRad);
      // Tilt grows with distance from the axis: at 25 degrees a centre particle flies straight
      // along +z and one on the rim leans the full 25.
      dir = (Vec3{0, 0, 1} + radial * spread).Normalized();
      break;
    }
  }
  Particle p;
  // The floor keeps lifetime above zero, as age is later divided by it.
  p.lifetime = std::max(0.001f, pick(startLifetime));
  p.size = pick(startSize);
  p.color = startColorRandom ? Color::Lerp(startColor, startColor2, Rand01()) : startColor;
  const float speed = pick(startSpeed);
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move what is alive.
  Vec3 gravity{0, -9.81f * gravityModifier, 0};
  // Local particles store velocity in the object's axes, so world-down gravity is turned into
  // them.
  if (simulationSpace == SimulationSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the clamp stops a long step from reversing it.
  const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  std::size_t w = 0;
  for (std::size_t i = 0; i < particles.size(); ++i) {
    Particle p = particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    // Survivors slide down over expired entries in their original order; w never passes i, so no
    // unread particle is overwritten.
    particles[w++] = p;
  }
  particles.resize(w);
  if (!playing) return;

  // Emission over the elapsed part of the cycle, wrapping into new cycles when looping.
  const float cycle = std::max(duration, 0.01f);
  float remaining = dt;
  do {
    // A step stops at the cycle's end. With a duration of 5, cycleTime 4.9 and dt 0.3, a looping
    // system runs 0.1 s, wraps, then runs 0.2 s.
    const float step = std::min(remaining, cycle - cycleTime);
    const float to = cycleTime + step;
    emitAccumulator += rateOverTime * step;
    const int n = static_cast<int>(emitAccumulator + 1e-4f);  // 20/s over 10 x 0.1 s is 20, not 19
    // The fraction carries over, even across cycles: 10/s at 0.016 s adds 0.16 a step, so the
    // seventh step emits one and leaves 0.12.
    emitAccumulator -= static_cast<float>(n);
    Emit(n);
    while (nextBurst < bursts.size() && bursts[nextBurst].time <= to) Emit(bursts[nextBurst++].count);
    cycleTime = to;
    remaining -= step;
    if (cycleTime >= cycle - 1e-5f) {
      if (!looping) {
        playing = false;
        break;
      }
      cycleTime = 0.0f;
      nextBurst = 0;
    }
  } while (remaining > 1e-7f);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
  return p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  // Size 2 shrinking from 1 to 0 gives 1.5 at a quarter of its life.
  const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
  return p.size * Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

void ParticleSystem::OnEnable() {
  Register();
  if (playOnAwake) {
    Clear();
    // Play rewinds only a stopped system, so this forces a start from the beginning.
    playing = false;
    Play();
    // Bursts at time 0 fire at once, as the effect appears.
    Simulate(0.0f);
  }
}

void ParticleSystem::OnDisable() {
  Unregister();
  playing = false;
  Clear();
}

void ParticleSystem::OnFrame() { Simulate(Time::Delta()); }

}  // namespace rubble
