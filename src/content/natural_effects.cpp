/*
 * Turns a seed into a lightning mesh, stacks rings into a tornado funnel and fills in the particle
 * settings that go with them. For the bolt, a small random generator feeds a routine that returns
 * jittered points, and each pair of neighbouring points becomes one thin box in the mesh builder.
 * Both meshes steer the builder through its placement, which stays set until replaced, so they
 * reset it before building. The two materials are created on first use and shared afterwards.
 */
#include "content/natural_effects.h"

#include <cmath>
#include <vector>

#include "content/mesh_builder.h"
#include "content/toon_assets.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/math/mat4.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"

namespace rubble::content {
namespace {

// Xorshift generator: a state of 0 would stay 0 for ever, so the seed must be nonzero. The same
// seed repeats the same sequence.
struct Dice {
  std::uint32_t s;
  float Next01() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Keeps the low 24 bits, which a float holds exactly; both 0 and 1 can come out.
    return static_cast<float>(s & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
  }
  float Range(float a, float b) { return a + (b - a) * Next01(); }
};

// One straight stretch of the bolt as a thin box from a to b.
void AddStroke(MeshBuilder& mesh, Vec3 a, Vec3 b, float width) {
  const Vec3 d = b - a;
  const float length = d.Length();
  // A stroke of almost no length has no usable direction to normalize or to look along.
  if (length <= 1e-4f) return;
  // The up vector must not run parallel to the stroke, so nearly vertical ones use x instead.
  const Vec3 up = std::fabs(d.Normalized().y) > 0.95f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  mesh.SetTransform(Mat4::TRS((a + b) * 0.5f, Quat::LookRotation(d, up), {width, width, length}));
  mesh.AddBox({}, {1, 1, 1});
}

// A jagged line from start along dir: each stretch wanders sideways by up to jitter of its length.
std::vector<Vec3> Zigzag(Dice& dice, Vec3 start, Vec3 end, int segments, float jitter) {
  std::vector<Vec3> points{start};
  const Vec3 step = (end - start) / static_cast<float>(segments);
  const float wander = step.Length() * jitter;
  // Offsets are taken from the straight line, not from the previous point, so they don't add up.
  // Only x and y move; for the trunk a step is 100 / 18 = 5.56 long and the wander 2.5.
  for (int i = 1; i < segments; ++i) {
    Vec3 p = start + step * static_cast<float>(i);
    p.x += dice.Range(-wander, wander);
    p.y += dice.Range(-wander, wander);
    points.push_back(p);
  }
  // The end is added without jitter, so the line finishes exactly there.
  points.push_back(end);
  return points;
}

}  // namespace

MeshData LightningBoltMesh(std::uint32_t seed) {
  // Setting the lowest bit keeps the state nonzero; it also makes seeds 4 and 5 give the same
  // bolt.
  Dice dice{seed | 1u};
  MeshBuilder mesh("lightning_bolt");
  const std::vector<Vec3> trunk = Zigzag(dice, {}, {0, 0, kBoltLength}, 18, 0.45f);
  for (std::size_t i = 0; i + 1 < trunk.size(); ++i) {
    // Thicker toward the strike, so the foot of the bolt reads from far away.
    const float t = static_cast<float>(i) / static_cast<float>(trunk.size());
    AddStroke(mesh, trunk[i], trunk[i + 1], 0.7f + 0.9f * t);
  }
  // Forks leave the trunk and fade out in a few shorter, thinner strokes.
  for (int b = 0; b < 6; ++b) {
    // With 19 trunk points the index runs from 2 to 16, even when Next01 returns 1, so forks stay
    // clear of both ends. The order of the draws is part of the result: swapping them changes the
    // bolt a seed gives.
    const std::size_t at = 2 + static_cast<std::size_t>(dice.Next01() * static_cast<float>(trunk.size() - 5));
    const Vec3 from = trunk[at];
    const float reach = dice.Range(8, 20);
    const float angle = dice.Range(0, 2 * kPi);
    const Vec3 to = from + Vec3(std::cos(angle) * reach * 0.7f, std::sin(angle) * reach * 0.7f, reach);
    const std::vector<Vec3> fork = Zigzag(dice, from, to, 5, 0.5f);
    for (std::size_t i = 0; i + 1 < fork.size(); ++i) AddStroke(mesh, fork[i], fork[i + 1], 0.45f);
  }
  mesh.SetTransform(Mat4::Identity());
  return mesh.Build();
}

std::shared_ptr<Material> BoltMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::Create(ShaderKind::Additive, "lightning_bolt");
    mat->SetColor({0.80f, 0.88f, 1.0f, 1});
    return mat;
  }();
  return m;
}

void ConfigureBoltFlash(ParticleSystem& ps) {
  ps.duration = 0.3f;
  ps.looping = false;
  ps.playOnAwake = true;
  ps.startLifetime = {0.15f, 0.3f};
  ps.startSpeed = {0.0f, 1.0f};
  ps.startSize = {14.0f, 22.0f};
  ps.startColor = {0.85f, 0.92f, 1.0f, 1};
  ps.rateOverTime = 0;
  ps.bursts = {{0.0f, 6}};
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 0.5f;
  ps.sizeOverLifetimeEnd = 1.6f;
  ps.colorOverLifetimeEnd = {0.5f, 0.6f, 1.0f, 0};
  ps.maxParticles = 8;
  ps.material = nullptr;  // built-in additive
}

void ConfigureBoltSparks(ParticleSystem& ps) {
  ps.duration = 0.6f;
  ps.looping = false;
  ps.playOnAwake = true;
  ps.startLifetime = {0.3f, 0.7f};
  ps.startSpeed = {8.0f, 20.0f};
  ps.startSize = {0.4f, 0.9f};
  ps.startColor = {0.75f, 0.85f, 1.0f, 1};
  ps.startColor2 = {1.0f, 1.0f, 1.0f, 1};
  ps.startColorRandom = true;
  ps.gravityModifier = 1.0f;
  ps.rateOverTime = 0;
  ps.bursts = {{0.0f, 30}};
  ps.shape = ParticleShape::Hemisphere;
  ps.shapeRadius = 0.5f;
  ps.sizeOverLifetimeEnd = 0.2f;
  ps.colorOverLifetimeEnd = {0.4f, 0.5f, 1.0f, 0};
  ps.drag = 1.0f;
  ps.maxParticles = 40;
  ps.material = nullptr;
}

SoundClipRef ThunderClip() { return ProceduralSounds::Shared().thunder; }

MeshData TornadoFunnelMesh() {
  MeshBuilder mesh("tornado_funnel");
  constexpr int kRings = 9;
  constexpr float kRingHeight = kFunnelHeight / kRings;
  for (int i = 0; i < kRings; ++i) {
    const float t0 = static_cast<float>(i) / kRings, t1 = static_cast<float>(i + 1) / kRings;
    // Radius grows faster toward the mouth; each ring is turned against the last for the twist.
    const float r0 = 1.8f + 11.0f * t0 * t0, r1 = 1.8f + 11.0f * t1 * t1;
    // Shifts the whole ring sideways by at most 1.2. The radii of neighbours match where they
    // meet, r1 of one being r0 of the next.
    const float sway = 1.2f * std::sin(t0 * 5.0f);
    mesh.SetTransform(Mat4::TRS({sway, kRingHeight * static_cast<float>(i), 0}, Quat::Euler({0, 23.0f * static_cast<float>(i), 0}),
                                {1, 1, 1}));
    // Each ring is 5% taller than its spacing, 4.9 against 4.67, so it overlaps the next and
    // covers the seam. The ends stay open, since inner discs would show through a translucent
    // material.
    mesh.AddCylinder({}, r0, r1, kRingHeight * 1.05f, 10, 0, false);
  }
  mesh.SetTransform(Mat4::Identity());
  return mesh.Build();
}

std::shared_ptr<Material> FunnelMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::Create(ShaderKind::Transparent, "tornado_funnel");
    mat->SetColor({0.58f, 0.57f, 0.56f, 0.5f});
    return mat;
  }();
  return m;
}

void ConfigureFunnelDust(ParticleSystem& ps) {
  ps.duration = 2.0f;
  ps.looping = true;
  ps.playOnAwake = true;
  ps.startLifetime = {2.0f, 3.0f};
  ps.startSpeed = {10.0f, 16.0f};
  ps.startSize = {3.0f, 6.0f};
  ps.startColor = {0.62f, 0.60f, 0.58f, 0.55f};
  ps.startColor2 = {0.48f, 0.46f, 0.44f, 0.55f};
  ps.startColorRandom = true;
  ps.rateOverTime = 70;
  ps.shape = ParticleShape::Cone;
  ps.shapeAngle = 22;
  ps.shapeRadius = 2.5f;
  ps.sizeOverLifetimeStart = 0.6f;
  ps.sizeOverLifetimeEnd = 2.4f;
  ps.colorOverLifetimeEnd = {1, 1, 1, 0};
  ps.maxParticles = 160;
  // Local space carries living particles along when the tornado moves.
  ps.simulationSpace = SimulationSpace::Local;
  ps.material = ToonAssets::Get().dust;
}

void ConfigureTornadoDebris(ParticleSystem& ps) {
  ps.duration = 1.0f;
  ps.looping = true;
  ps.playOnAwake = true;
  ps.startLifetime = {1.0f, 2.0f};
  ps.startSpeed = {6.0f, 14.0f};
  ps.startSize = {0.5f, 1.2f};
  ps.startColor = {0.30f, 0.26f, 0.22f, 1};
  ps.startColor2 = {0.52f, 0.46f, 0.38f, 1};
  ps.startColorRandom = true;
  ps.gravityModifier = 0.6f;
  // At most about 30 * 2 = 60 pieces live at once, below the cap of 80.
  ps.rateOverTime = 30;
  ps.shape = ParticleShape::Cone;
  ps.shapeAngle = 45;
  ps.shapeRadius = 4.0f;
  ps.maxParticles = 80;
  ps.simulationSpace = SimulationSpace::Local;
  ps.material = ToonAssets::Get().smoke;
}

SoundClipRef WindClip() { return ProceduralSounds::Shared().wind; }

}  // namespace rubble::content
