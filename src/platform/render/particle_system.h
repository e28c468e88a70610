#pragma once
// A particle effect (dust, smoke, fire, explosions, sparks): particles are emitted from a shape
// at a rate and in timed bursts, fly with a start speed under gravity, and change size and colour
// over their life. Particles are camera-facing quads drawn with the system's material (an
// additive or alpha-blended one). Simulation runs once per frame in game time.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"
#include "platform/render/material.h"
#include "platform/render/registry.h"

namespace rubble {

/// A value picked uniformly in [min, max] for each particle.
struct RandomRange {
  float min = 1.0f, max = 1.0f;
  RandomRange() = default;
  RandomRange(float v) : min(v), max(v) {}  // NOLINT: a single number is a constant range
  RandomRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0.0f;  ///< seconds after the start of each cycle of the system
  int count = 10;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vec3 position;  ///< in the simulation space
  Vec3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color;
};

class ParticleSystem : public ComponentOf<ParticleSystem>, public detail::Registered<ParticleSystem> {
 public:
  ParticleSystem();
  ParticleSystem(const ParticleSystem& o);

  // ---- main ----
  float duration = 5.0f;  ///< seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  ///< starts (from the beginning) each time the object is enabled
  RandomRange startLifetime{5.0f};
  RandomRange startSpeed{5.0f};
  RandomRange startSize{1.0f};
  Color startColor = Color::White();
  /// With startColorRandom, each particle starts at a random blend of startColor and this.
  Color startColor2 = Color::White();
  bool startColorRandom = false;
  float gravityModifier = 0.0f;  ///< multiples of 9.81 m/s² downward
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::World;
  // ---- emission ----
  float rateOverTime = 10.0f;  ///< particles per second
  std::vector<ParticleBurst> bursts;
  // ---- shape (emits along the object's +z for the cone) ----
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;   ///< cone half-angle, degrees
  float shapeRadius = 1.0f;   ///< world units
  // ---- over life ----
  float sizeOverLifetimeStart = 1.0f;  ///< size multiplier at birth
  float sizeOverLifetimeEnd = 1.0f;    ///< size multiplier at death
  Color colorOverLifetimeStart = Color::White();  ///< colour multiplier at birth
  Color colorOverLifetimeEnd = Color::White();    ///< colour multiplier at death
  float drag = 0.0f;  ///< velocity lost per second, fraction
  /// Drawn with this material; null uses the built-in additive particle material.
  std::shared_ptr<Material> material;

  void Play();
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear();
  /// Emits count particles now, whether playing or not.
  void Emit(int count);
  /// True from Play until Stop (or the end of a non-looping cycle).
  bool IsPlaying() const { return playing; }
  bool IsEmitting() const { return playing; }
  /// Playing or with particles still alive.
  bool IsAlive() const { return playing || !particles.empty(); }
  std::size_t ParticleCount() const { return particles.size(); }
  const std::vector<Particle>& Particles() const { return particles; }
  /// Advances the simulation by dt seconds (done every frame with the frame time).
  void Simulate(float dt);
  /// Seconds into the current cycle.
  float Time() const { return cycleTime; }
  /// Colour and size of a particle now, after the over-life changes.
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { Unregister(); }
  void OnFrame() override;

 private:
  float Rand01();
  void EmitOne();

  std::vector<Particle> particles;
  bool playing = false;
  float cycleTime = 0.0f;
  float emitAccumulator = 0.0f;
  std::size_t nextBurst = 0;
  std::uint32_t rng;
};

}  // namespace rubble
