/*
 * Checks particle systems, trails and lines, partly through their own state and partly through the
 * frame the renderer builds from them. Simulate advances one particle system by a given time,
 * while Tick runs the whole engine and fills the renderer's last frame and statistics. The
 * renderer uses a null backend, so the tests read that frame data instead of pixels. Activating an
 * object starts its effect, so settings that matter at time 0 must be in place before the object
 * goes active.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"

namespace rubble {
namespace {

struct EffectsFixture : ::testing::Test {
  Engine engine;
  Renderer* renderer = nullptr;
  void SetUp() override {
    // The engine takes over the renderer through the unique_ptr; the pointer kept here only refers
    // to it and must not outlive the engine.
    renderer = &engine.AddSystem(std::make_unique<Renderer>(CreateNullBackend(320, 200)));
    SceneObject& c = engine.CreateObject("Main Camera");
    c.SetTag("MainCamera");
    c.GetTransform().SetPosition({0, 0, -20});
    c.AddComponent<Camera>();
  }
  // An effect object whose particle system is configured before it becomes active.
  ParticleSystem& Effect(void (*configure)(ParticleSystem&)) {
    SceneObject& o = engine.CreateObject("Dust");
    // Switched off before the component is added, so the system cannot start with default settings
    // and miss its bursts at time 0.
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    // The parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
    configure(ps);
    o.SetActive(true);
    return ps;
  }
};

TEST_F(EffectsFixture, BurstsEmitAtTheirTimesAndParticlesDieAfterTheirLifetime) {
  ParticleSystem& ps = Effect([](ParticleSystem& p) {
    p.looping = false;
    p.duration = 1.0f;
    // Turns off steady emission, leaving only the bursts to count.
    p.rateOverTime = 0;
    p.startLifetime = 0.5f;
    p.bursts = {{0.0f, 30}, {0.25f, 10}};
  });
  EXPECT_EQ(ps.ParticleCount(), 30u) << "a burst at time 0 appears with the effect";
  EXPECT_TRUE(ps.IsPlaying());
  ps.Simulate(0.2f);
  EXPECT_EQ(ps.ParticleCount(), 30u);
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.ParticleCount(), 40u);
  ps.Simulate(0.25f);  // t = 0.55: the first burst is gone
  EXPECT_EQ(ps.ParticleCount(), 10u);
  // Now t = 1.05: the second burst died at 0.75 and the cycle ended at 1.0, so nothing plays and
  // nothing lives.
  ps.Simulate(0.5f);  // past the end of a non-looping cycle
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(EffectsFixture, RateEmitsOverTimeAndLoopingRepeatsBursts) {
  ParticleSystem& ps = Effect([](ParticleSystem& p) {
    p.duration = 1.0f;
    p.rateOverTime = 20;
    // Longer than either run below, so no particle dies and the count equals what was emitted.
    p.startLifetime = 10;
    p.bursts = {{0.5f, 5}};
  });
  for (int i = 0; i < 20; ++i) ps.Simulate(0.1f);  // two cycles
  // 20 per second for 2 seconds gives 40, and the burst of 5 fires at 0.5 and again at 1.5.
  EXPECT_EQ(ps.ParticleCount(), 40u + 10u);
  ps.maxParticles = 45;
  // Drops the 50 live particles, already above the new limit, so the second run has to fill up to
  // 45 from zero.
  ps.Clear();
  for (int i = 0; i < 40; ++i) ps.Simulate(0.1f);
  EXPECT_EQ(ps.ParticleCount(), 45u) << "never more than maxParticles";
}

TEST_F(EffectsFixture, GravitySpeedSizeAndColourOverLife) {
  ParticleSystem& ps = Effect([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.shape = ParticleShape::Cone;
    // With no angle and no radius the cone shrinks to a line, so the particle's start and
    // direction are predictable.
    p.shapeAngle = 0;
    p.shapeRadius = 0;
    p.startSpeed = 2.0f;
    p.startLifetime = 2.0f;
    p.gravityModifier = 1.0f;
    p.startSize = 1.0f;
    p.sizeOverLifetimeEnd = 3.0f;
    p.startColor = Color(1, 0.5f, 0, 1);
    p.colorOverLifetimeEnd = Color(1, 1, 1, 0);
  });
  EXPECT_FALSE(ps.IsPlaying());
  ps.Emit(1);
  // Ten steps of 0.1 s make 1 s, half of the 2 s lifetime.
  for (int i = 0; i < 10; ++i) ps.Simulate(0.1f);
  ASSERT_EQ(ps.ParticleCount(), 1u);
  const Particle& p = ps.Particles()[0];
  EXPECT_NEAR(p.position.z, 2.0f, 1e-3f) << "flies along +z at its start speed";
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
  // A loose bound: the exact fall is 4.905, while stepwise integration gives about 4.4 or 5.4
  // depending on whether velocity or position is updated first.
  EXPECT_LT(p.position.y, -4.0f);
  EXPECT_NEAR(ps.CurrentSize(p), 2.0f, 1e-3f) << "half its life: halfway from 1 to 3";
  EXPECT_NEAR(ps.CurrentColor(p).a, 0.5f, 1e-3f);
  // Blending from the start colour to the end colour would give 0.75. Staying at 0.5 shows that
  // the end colour is a factor fading in from white: 0.5 x 1 for green, 1 x 0.5 for alpha.
  EXPECT_NEAR(ps.CurrentColor(p).g, 0.5f, 1e-3f);
}

TEST_F(EffectsFixture, StopPlayAndReEnableRestartTheEffect) {
  ParticleSystem& ps = Effect([](ParticleSystem& p) {
    p.rateOverTime = 0;
    p.bursts = {{0.0f, 12}};
  });
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_EQ(ps.ParticleCount(), 12u) << "stopping leaves live particles";
  ps.Stop(StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.ParticleCount(), 0u);
  ps.Play();
  // A step of zero length is enough to fire the burst at time 0 after Play.
  ps.Simulate(0.0f);
  EXPECT_EQ(ps.ParticleCount(), 12u);
  // Deactivating and activating again restarts it (how pooled impact effects replay).
  ps.Object().SetActive(false);
  EXPECT_EQ(ps.ParticleCount(), 0u);
  ps.Object().SetActive(true);
  EXPECT_EQ(ps.ParticleCount(), 12u);
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().particles, 12);
  EXPECT_EQ(renderer->LastFrame().effects.size(), 1u);
  // Each particle is drawn as two triangles, hence six vertices.
  EXPECT_EQ(renderer->LastFrame().effectVertices.size(), 12u * 6u);
}

TEST_F(EffectsFixture, EffectsSharingAMaterialDrawInOneCall) {
  auto fire = Material::Create(ShaderKind::Additive, "Fire");
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = engine.CreateObject("Fire");
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.material = fire;
    ps.bursts = {{0.0f, 5}};
    o.SetActive(true);
  }
  SceneObject& smoke = engine.CreateObject("Smoke");
  smoke.AddComponent<ParticleSystem>().material = Material::Create(ShaderKind::Transparent, "Smoke");
  // Emitting by hand makes sure the smoke has something to draw, so it appears as a second entry.
  smoke.GetComponent<ParticleSystem>()->Emit(4);
  engine.Tick();
  const FrameData& f = renderer->LastFrame();
  ASSERT_EQ(f.effects.size(), 2u);
  EXPECT_EQ(f.effects[0].material, fire.get());
  // A lower bound, because the fire systems keep their default emission rate and may add particles
  // during the tick.
  EXPECT_GE(f.effects[0].vertexCount, 15u * 6u);
}

TEST_F(EffectsFixture, TrailRecordsMovementAndClears) {
  SceneObject& missile = engine.CreateObject("Missile");
  auto& trail = missile.AddComponent<TrailRenderer>();
  // Chosen between two tick times: points aged 0 to 0.5 s survive, which makes six, and rounding
  // cannot tip the count.
  trail.time = 0.55f;
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 10; ++i) {
    missile.GetTransform().Translate({0, 0, 1});
    engine.Tick(0.1);
  }
  EXPECT_EQ(trail.PositionCount(), 6u) << "points older than `time` drop off";
  missile.GetTransform().Translate({0, 0, 0.1f});
  // A short tick, so the oldest point reaches only 0.51 s and does not expire while the small move
  // is tested.
  engine.Tick(0.01);
  EXPECT_EQ(trail.PositionCount(), 6u) << "moves under minVertexDistance add nothing";
  EXPECT_EQ(renderer->LastFrame().effects.size(), 1u);
  trail.Clear();
  EXPECT_EQ(trail.PositionCount(), 0u);
}

TEST_F(EffectsFixture, LineRendererDrawsOneRibbonSegmentPerPair) {
  SceneObject& o = engine.CreateObject("Aim");
  auto& line = o.AddComponent<LineRenderer>();
  line.SetPositions({{0, 0, 0}, {0, 5, 0}, {5, 5, 0}});
  // Index 7 is past the three points and must not extend the line.
  line.SetPosition(7, {1, 1, 1});  // ignored
  engine.Tick();
  EXPECT_EQ(renderer->LastFrame().effectVertices.size(), 2u * 6u);
  line.useWorldSpace = false;
  o.GetTransform().SetPosition({10, 0, 0});
  // The local point (0, 5, 0) is shifted by the object's position. No tick is needed, so the
  // conversion happens on the call.
  EXPECT_EQ(line.WorldPosition(1), Vec3(10, 5, 0));
}

}  // namespace
}  // namespace rubble
