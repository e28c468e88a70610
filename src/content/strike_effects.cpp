/*
 * Sets up particle systems for two effects and builds the mesh set the strike units share. The
 * Configure functions write only into the system they are given and keep no state.
 * StrikeMeshes::Get turns plain geometry into Mesh objects on its first call and then hands out
 * that same set.
 */
#include "content/strike_effects.h"

#include "content/strike_meshes.h"
#include "platform/render/particle_system.h"

namespace rubble::content {

void ConfigureMuzzleFlash(ParticleSystem& ps) {
  ps.duration = 0.15f;
  ps.looping = false;
  ps.playOnAwake = true;
  ps.startLifetime = {0.06f, 0.14f};
  ps.startSpeed = {2.0f, 6.0f};
  ps.startSize = {0.8f, 1.6f};
  ps.startColor = {1.0f, 0.92f, 0.55f, 1};
  ps.startColor2 = {1.0f, 0.6f, 0.2f, 1};
  ps.startColorRandom = true;
  ps.rateOverTime = 0;
  // With a zero rate over time, this burst of 8 at time 0 is the whole flash, well under the cap
  // of 16.
  ps.bursts = {{0.0f, 8}};
  ps.shape = ParticleShape::Cone;
  ps.shapeAngle = 20;
  ps.shapeRadius = 0.2f;
  ps.sizeOverLifetimeEnd = 0.3f;
  ps.colorOverLifetimeEnd = {1, 0.5f, 0.2f, 0};
  ps.maxParticles = 16;
  ps.material = nullptr;  // built-in additive
}

void ConfigureFireBreath(ParticleSystem& ps, float reach) {
  ps.duration = 1.0f;
  ps.looping = true;
  ps.playOnAwake = true;
  ps.startLifetime = {0.9f, 1.2f};
  // Drag slows the flames; this start speed carries them about `reach` units in their life.
  ps.startSpeed = {reach * 1.1f, reach * 1.4f};
  ps.startSize = {1.5f, 3.0f};
  ps.startColor = {1.0f, 0.85f, 0.35f, 1};
  ps.startColor2 = {1.0f, 0.35f, 0.08f, 1};
  ps.startColorRandom = true;
  ps.gravityModifier = -0.05f;
  // At 90 a second and at most 1.2 s of life, about 108 flames are alive at once, so the cap of
  // 160 does not cut the stream.
  ps.rateOverTime = 90;
  ps.shape = ParticleShape::Cone;
  ps.shapeAngle = 6;
  ps.shapeRadius = 0.4f;
  ps.sizeOverLifetimeStart = 0.4f;
  ps.sizeOverLifetimeEnd = 5.0f;
  ps.colorOverLifetimeEnd = {0.6f, 0.15f, 0.05f, 0};
  ps.drag = 0.6f;
  ps.maxParticles = 160;
  ps.material = nullptr;
}

const StrikeMeshes& StrikeMeshes::Get() {
  static const StrikeMeshes meshes = [] {
    StrikeMeshes m;
    m.jets = {Mesh::Create(JetMesh(0)), Mesh::Create(JetMesh(1))};
    m.ships = {Mesh::Create(SpaceShipMesh(0)), Mesh::Create(SpaceShipMesh(1))};
    // Order matters: index 0 is the +x wing and index 1 the -x wing.
    m.wings = {Mesh::Create(DragonWingMesh(1)), Mesh::Create(DragonWingMesh(-1))};
    m.helicopter = Mesh::Create(HelicopterMesh());
    m.rotor = Mesh::Create(RotorMesh(4));
    m.tailRotor = Mesh::Create(RotorMesh(2));
    m.dragonBody = Mesh::Create(DragonBodyMesh());
    m.rocket = Mesh::Create(RocketMesh());
    m.bolt = Mesh::Create(BoltMesh());
    return m;
  }();
  return meshes;
}

}  // namespace rubble::content
